// The files that hold record numbers of a file that is being shrunk.
#pragma once

#include "fixer/shrink/shrink.h"
#include "fixer/shrink/source_file.h"

namespace korvo::fixer {

struct Dependent {
  Company company;
  int file = 0;
  std::vector<int> reference_fields{};
};

/// Each file once, with all its references to the requested file.
std::vector<Dependent> list_dependents(const ShrinkRequest& request);

/// One dependent, held open.
class DependentFile {
 public:
  DependentFile(const ShrinkRequest& request, const Dependent& dependent)
      : request_(request), dependent_(dependent) {}

  /// `own_dictionary` is that of the company being shrunk, whose FR.DAT is held.
  Outcome open(const FileDictionary& own_dictionary);

  /// Writes the file's copy with the new numbers, and hands it to the batch.
  Outcome renumber_dependent_references(const RecordNumberMap& map, ReplacementBatch& batch,
                                        const ShrinkListener& listener);

 private:
  Result find_fields();
  bool points_into_shrunk_file() const;
  Result renumber_record(const RecordNumberMap& map);
  Result copy_records(const RecordNumberMap& map, Slot copy, const ShrinkListener& listener);
  Result copy_rest(Slot copy) const;
  Result mark_keys_damaged(Slot copy);

  const ShrinkRequest& request_;
  const Dependent& dependent_;
  FileDictionary dictionary_;
  SourceFile source_;
  std::vector<FieldDescriptor*> references_;
  const FieldDescriptor* discriminating_field_ = nullptr;
  bool key_changed_ = false;
};

}  // namespace korvo::fixer
