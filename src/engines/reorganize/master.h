// One master on its way through a reorganize.
#pragma once

#include "core/dictionary/file_dictionary.h"
#include "core/file_names.h"
#include "engines/reorganize/reorganize.h"

namespace korvo {

struct MasterJob {
  CompanyId id;
  FileDictionary& dictionary;
  Slot dictionary_file;                 ///< Held exclusively.
  std::vector<FileDescription*> parts;  ///< The master, then its key files.
  std::vector<std::string> folders;     ///< One for each of `parts`.
  int batch_size;
  const ReorganizeProgress& progress;

  FileRecord& master() const { return parts.front()->record; }
  FileName data_name() const { return data_file(id, master().file, folders.front()); }

  /// Brings a part's size in FR.DAT to `records`. Shows its failure.
  Result set_records_built(FileDescription& part, int32_t records) const;
};

/// The counter moves at every hundredth of the work.
constexpr int32_t counter_step(int32_t total) { return std::max(total / 100, 1); }

/// Counts the records to the end of the data part, writes its end anew, and corrects the capacity
/// in the header and in FR.DAT. Shows its failure.
Result recount_master(const MasterJob& job, int32_t& records_in_use);

/// Shows its failure. `no_room_for_keys` when the user would rather start over.
Result rebuild_key_parts(const MasterJob& job, int32_t records_in_use);

}  // namespace korvo
