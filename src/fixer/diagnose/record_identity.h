// Naming a record as its owner knows it: by its key, and the keys of the records it belongs to.
#pragma once

#include "fixer/data_files.h"
#include "fixer/tables/discriminators.h"
#include "fixer/tables/key_captions.h"
#include "fixer/tables/key_paths.h"

namespace korvo::fixer {

/// A file and its parents, which stay open as long as this lives.
class KeyPathChain {
 public:
  /// A parent that cannot be opened, as `mode` says, is the outcome, and only shortens the chain.
  Outcome build_record_key_path(const Company& company, Slot file, OpenMode mode);

  /// Of the record that is in the file's buffer.
  std::string identify(int32_t record) const;

 private:
  struct Entry {
    const KeyCaption* caption;
    Slot slot;
  };

  /// Beyond the last entry when there is none.
  size_t next_entry(size_t entry) const;
  bool read_parent(size_t child, size_t parent, int32_t& record) const;

  std::vector<Entry> entries_;
  std::vector<OpenFile> parents_;
  const KeyPath* path_ = nullptr;
  const Discriminator* discriminator_ = nullptr;
};

}  // namespace korvo::fixer
