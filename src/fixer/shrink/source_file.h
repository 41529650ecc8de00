// A master that a shrink reads in order to write its replacement.
#pragma once

#include "core/records/replacement.h"
#include "fixer/data_files.h"

namespace korvo::fixer {

struct SourceFile {
  /// Refuses a file that does not end where its header says: copying that many records would lose
  /// some, or take key nodes for records.
  Outcome open(const CompanyId& id, int number, const FileDictionary& dictionary);

  /// Into the buffer, in which the file's fields lie.
  Result read(int32_t record) const { return read_record(buffer(), record, file); }

  Bytes buffer() const { return file_slot(file).record_buffer(); }

  OpenFile file;
  FileName name;
  int32_t capacity = 0;
};

/// WORKLIST.DAT: the new number of each old record, or 0 for one that was not kept.
class RecordNumberMap {
 public:
  Result create(const std::string& folder) { return file_.create(shrink_list_file(folder)); }
  bool is_open() const { return file_.is_open(); }

  /// Takes the room on the disk for the numbers of records 0 to `records`.
  Result reserve(int32_t records);

  /// In ascending order.
  Result add(int32_t old_number, int32_t new_number);

  /// Any number may be looked up.
  Result look_up(int32_t old_number, int32_t& new_number) const;

  /// Deletes the file once every reference has been rewritten.
  void discard() { file_.discard(); }

 private:
  WorkFile file_;
  int32_t highest_ = 0;
};

}  // namespace korvo::fixer
