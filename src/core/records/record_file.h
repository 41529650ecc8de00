// Files of fixed-length records. Nothing here shows a message unless it says so.
#pragma once

#include <string>

#include "core/records/slots.h"

namespace korvo {

enum class OpenMode {
  shared,
  exclusive,  ///< Reads are cached.
  /// Like `exclusive`, but every write is refused. Such an open is let through while a commit of
  /// the file cannot be judged, so that the file can be kept as it is. On a read-only disk it
  /// shares the file with other readers, and keeps out only what would hold it alone.
  reading,
  /// Like `reading`, beside other shared handles; every transfer goes to the host.
  shared_reading,
};

/// Whether an open of this mode only reads, and so may read the files of a commit that cannot be
/// judged.
constexpr bool only_reads(OpenMode mode) {
  return mode == OpenMode::reading || mode == OpenMode::shared_reading;
}

enum class CreateMode {
  new_only,    ///< An existing file is left alone: `already_exists`.
  if_missing,  ///< An existing file is opened as it is.
  overwrite,
  work,   ///< Like `overwrite`, with writes deferred until a flush or sync, which must be checked.
  typed,  ///< Like `overwrite`, for a name that the user typed: a new file is called as typed.
};

/// Closes what `file` held before.
Result open_record_file(const std::string& name, OpenMode mode, OpenFile& file);

/// Leaves the file open, exclusive. One that anyone holds open is `file_in_use` and stays whole.
Result create_record_file(const std::string& name, CreateMode mode, OpenFile& file);

Result delete_record_file(const std::string& name);

/// Deletes a single file that is held exclusively, without writing what was deferred.
Result delete_record_file(OpenFile& file);

// The record length is the buffer's. Reading past the end of the file is `end_of_file`. A data
// record that another station has locked is `record_locked`; a header can always be read.
Result read_record(Bytes buffer, int32_t record, Slot slot);
Result write_record(ByteView buffer, int32_t record, Slot slot);

template <StoredLayout T>
Result read_record(T& layout, int32_t record, Slot slot) {
  return read_record(bytes_of(layout), record, slot);
}

template <StoredLayout T>
Result write_record(const T& layout, int32_t record, Slot slot) {
  return write_record(bytes_of(layout), record, slot);
}

// By byte offset from the slot's base, whatever is locked. A run of records goes in one call.
Result read_bytes(Bytes buffer, int64_t offset, Slot slot);
Result write_bytes(ByteView buffer, int64_t offset, Slot slot);
Result append_bytes(ByteView buffer, Slot slot);

Result record_file_size(int64_t& size, Slot slot);

/// Makes the file at least this long, so that no write within it can find the disk full.
Result extend_record_file(int64_t size, Slot slot);

/// Hands the deferred writes of a work file to the host.
Result flush_record_file(Slot slot);

/// Returns once the file is on the disk. Nothing may be called complete before this.
Result sync_record_file(Slot slot);

/// `ok` for a free record, `record_in_use`, `end_of_file`, or the failure of the read.
Result is_record_free(int32_t record, int length, Slot slot);

inline Result is_slot_record_free(int32_t record, Slot slot) {
  return is_record_free(record, file_slot(slot).record_length, slot);
}

/// Shows its own failure.
Result read_file_header(FileHeader& header, Slot slot);

}  // namespace korvo
