// Adding, deleting, reading and rewriting the records of a file set, through its record buffer,
// with the header and every key part kept in step. Failures are shown and returned.
#pragma once

#include "core/records/record_file.h"

namespace korvo {

enum class RecordOperation : char {
  add = 'A',  ///< Undone when it fails: nothing of the record stays.
  remove = 'D',
  read = 'G',  ///< Waits while another station has the record locked.
  try_read = 'g',
  rewrite = 'P',          ///< Renews the keys whose fields changed since the read.
  rewrite_and_key = 'p',  ///< Inserts every key and removes none.
};

/// An add returns the new record's number in `record`.
Result record_operation(Section section, int32_t& record, Slot slot, RecordOperation operation);

inline Result add_data_record(int32_t& record, Slot slot) {
  return record_operation(Section::data, record, slot, RecordOperation::add);
}

inline Result delete_data_record(int32_t record, Slot slot) {
  return record_operation(Section::data, record, slot, RecordOperation::remove);
}

inline Result read_data_record(int32_t record, Slot slot) {
  return record_operation(Section::data, record, slot, RecordOperation::read);
}

inline Result rewrite_data_record(int32_t record, Slot slot) {
  return record_operation(Section::data, record, slot, RecordOperation::rewrite);
}

Result write_file_header(const FileHeader& header, Slot slot);

}  // namespace korvo
