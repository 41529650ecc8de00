// What a backup disk holds: a label with its number, and one file of equal slots for each file that
// lies on it, wholly or in part. Slot 0 is a header. Every other slot is a record number and that
// record, in rising order; free records have none.
//
// The label and every header bear the stamp of the run that wrote them, so that a restore takes
// the files of one run alone, also from a disk on which a later run was cut short. A backup made
// without stamps has a label of two bytes, and whatever lies behind the twelve bytes of its
// headers is not significant: its files are never judged by a stamp, since those bytes may pass
// for one.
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

/// Tells one backup run from every other: no two begin at the same instant.
struct RunStamp {
  BigEndian<uint32_t> started;   ///< Seconds since 1970.
  BigEndian<uint16_t> fraction;  ///< Of that second, in 65536ths.
  BigEndian<uint16_t> check;     ///< Of the two above, so that stray bytes pass for no stamp.

  friend bool operator==(const RunStamp& a, const RunStamp& b) {
    return compare_bytes(bytes_of(a), bytes_of(b)) == 0;
  }
};
static_assert(sizeof(RunStamp) == 8);

/// The significant part of slot 0: the header, then the stamp. No slot is shorter.
struct StampedHeader {
  BackupHeader header;
  RunStamp stamp;
};
static_assert(sizeof(StampedHeader) == 20);

/// A new one for each run.
RunStamp new_run_stamp();

/// Whether the run of `a` began before that of `b`.
bool is_earlier(const RunStamp& a, const RunStamp& b);

/// Nothing where the bytes do not bear a stamp.
std::optional<RunStamp> stamp_in(const RunStamp& bytes);

using SlotPrefix = BigEndian<int32_t>;

inline int64_t slot_length_of(const BackupFileEntry& entry) {
  return entry.record_length + int64_t{sizeof(SlotPrefix)};
}

/// How many slots go in one transfer.
inline int64_t slots_per_run(const BackupFileEntry& entry) {
  constexpr int64_t kRunBytes = 256 << 10;
  return kRunBytes / slot_length_of(entry);
}

struct DiskLabel {
  int disk = 0;
  std::optional<RunStamp> stamp{};
};

/// `label_not_written` for any failure.
Result write_disk_label(const std::string& folder, int disk, const RunStamp& stamp);

/// Nothing when it cannot be read, or is damaged.
std::optional<DiskLabel> read_disk_label(const std::string& folder);

/// How a run ended. Whatever failed has been shown.
enum class RunEnd {
  declined,  ///< At the first disk, before anything was done.
  incomplete,
  complete,
};

}  // namespace korvo
