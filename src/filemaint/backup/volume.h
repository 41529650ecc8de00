// What a backup disk holds: a label with its number, and one file of equal slots for each file that
// lies on it, wholly or in part. Slot 0 is a header. Every other slot is a record number and that
// record, in rising order; free records have none.
#pragma once

#include "filemaint/backup/backup_table.h"

namespace korvo {

struct BackupHeader {
  BigEndian<int32_t> last_slot;  ///< On this disk; 0 or less for none.
  BigEndian<int32_t> records;    ///< The highest number that a record of the file can have.
  BigEndian<uint16_t> slot_length;
  BigEndian<int16_t> continuation;  ///< The disk on which the file goes on; 0 where it ends.
};
static_assert(sizeof(BackupHeader) == 12);

using SlotPrefix = BigEndian<int32_t>;

inline int64_t slot_length_of(const BackupFileEntry& entry) {
  return entry.record_length + int64_t{sizeof(SlotPrefix)};
}

/// How many slots go in one transfer.
inline int64_t slots_per_run(const BackupFileEntry& entry) {
  constexpr int64_t kRunBytes = 256 << 10;
  return kRunBytes / slot_length_of(entry);
}

/// `label_not_written` for any failure.
Result write_disk_label(const std::string& folder, int disk);

std::optional<int> read_disk_label(const std::string& folder);

/// How a run ended. Whatever failed has been shown.
enum class RunEnd {
  declined,  ///< At the first disk, before anything was done.
  incomplete,
  complete,
};

}  // namespace korvo
