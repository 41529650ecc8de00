// A company's FR.DAT, read whole. Nothing here shows a message.
#pragma once

#include <span>
#include <vector>

#include "core/records/parts.h"

namespace korvo {

/// All that FR.DAT says of one file.
struct FileDescription {
  int32_t record_number = 0;  ///< Of `record` in FR.DAT.
  FileRecord record;
  std::vector<FieldListRecord> field_lists;

  int number() const { return record.file; }

  /// A master other than the record of the work folder.
  bool is_data_master() const { return record.is_master() && number() != kWorkFolderFile; }

  bool has_key_parts() const {
    return is_data_master() && record.key_files.front().file != 0 && !key_files().empty();
  }

  /// The key files of a master, in the order of their parts.
  std::vector<KeyFileEntry> key_files() const;
};

struct FileDictionary {
  FileDictionaryHeader header;
  std::vector<FileDescription> files;  ///< In the order of FR.DAT, file 99 included.

  /// Null when the file is not described.
  FileDescription* find(int file);
  const FileDescription* find(int file) const;

  /// A master, then its key files: the parts of its combined file. Empty when one of them is not
  /// described.
  std::vector<FileDescription*> parts_of(int master);
};

Result read_file_dictionary(Slot slot, FileDictionary& dictionary);

/// Opens the company's FR.DAT, or for company 00 the template, and reads it.
Result open_file_dictionary(const CompanyId& id, OpenMode mode, OpenFile& file,
                            FileDictionary& dictionary);

inline Result write_file_record(const FileDescription& description, Slot slot) {
  return write_record(description.record, description.record_number, slot);
}

/// Writes the header as it is and every record at its number, as into a replacement's work file.
Result write_file_dictionary(const FileDictionary& dictionary, Slot slot);

/// How long the file is that `write_file_dictionary` writes.
int64_t written_length(const FileDictionary& dictionary);

/// Replaces FR.DAT by `dictionary`, all of it or nothing. `file` holds FR.DAT exclusively, before
/// and afterwards.
Result save_file_dictionary(const CompanyId& id, const FileDictionary& dictionary, OpenFile& file);

/// The size in which a key part is written anew: its nodes built, unless that count can only be
/// damage, because it is negative or more than anything else in the two records accounts for.
int32_t credible_node_count(const FileRecord& key_file, const FileRecord& master);

/// Where `parts` lie when each holds as many records as its `FileRecord` member `count` says.
std::vector<PartExtent> part_extents(std::span<FileDescription* const> parts,
                                     BigEndian<int32_t> FileRecord::*count);

}  // namespace korvo
