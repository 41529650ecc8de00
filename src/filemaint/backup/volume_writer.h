// Writes as much of one file as the disk in the drive takes.
#pragma once

#include "filemaint/backup/volume.h"

namespace korvo {

class VolumeWriter {
 public:
  /// `records` is what `count_source_records` says of `source`.
  VolumeWriter(const BackupFileEntry& entry, Slot source, int32_t records, const RunStamp& stamp);

  /// Copies what is left into `backup`, which is closed and on the disk afterwards. A write that
  /// fails is a full disk and no failure: the rest is then left for `next_disk`.
  Result write_piece(const FileName& backup, int next_disk);

  bool is_finished() const { return next_record_ > records_; }

  /// Whether the failure was one of reading the source.
  bool blames_source() const { return blames_source_; }

 private:
  Result copy_slots(OpenFile& file, int next_disk);
  Result gather_run();
  std::optional<int64_t> write_run(Slot file);
  Result give_up_disk(OpenFile& file, int64_t failed_slot, int next_disk);
  Result write_header(Slot file, int64_t last_slot, int continuation);

  BackupFileEntry entry_;
  Slot source_;
  int32_t records_;
  RunStamp stamp_;
  int64_t slot_length_;
  int64_t next_record_ = 0;
  int64_t next_slot_ = 1;
  std::vector<Byte> read_;
  std::vector<Byte> run_;
  std::vector<int32_t> numbers_;  ///< Of the records in the run, and in the few slots before it.
  int64_t first_numbered_slot_ = 1;
  bool blames_source_ = false;
};

}  // namespace korvo
