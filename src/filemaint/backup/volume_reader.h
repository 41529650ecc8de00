// Reads files back from the disks of a backup, which it asks for in their order. Nothing that a
// disk says is believed until it has been checked against the file that it is for, and against the
// run that wrote disk 1.
#pragma once

#include <functional>

#include "filemaint/backup/volume.h"

namespace korvo {

enum class Fetched {
  whole,
  absent,   ///< The backup was made without PL.DAT.
  failed,   ///< The failure has been shown.
  mixed,    ///< The file is of another backup run than disk 1. This has been shown.
  quit,     ///< No further disk is to be had.
  no_room,  ///< The target's disk is full. Nothing has been shown.
};

/// Where the records of a file go. A backup holds only the records in use: the free records between
/// them are written as the records come, and each part of the file is written once.
struct RestoreTarget {
  FileName name;
  Slot file = Slot::none;

  /// Takes the room for the file, given the backed-up header, before any record is written.
  std::function<Result(const FileHeader&)> prepare = nullptr;

  /// Writes what lies behind the records that came back, the last of which is `next_record` - 1,
  /// once the file is whole.
  std::function<Result(const FileHeader&, int64_t next_record)> finish = nullptr;
};

class VolumeReader {
 public:
  /// `ask_for_disk` is false when the user quits. No file is open on the drive while it runs.
  VolumeReader(BackupSelection selection, std::function<bool(int disk)> ask_for_disk)
      : selection_(std::move(selection)), ask_for_disk_(std::move(ask_for_disk)) {}

  /// Asks until the label is the right one. False when the user quits or there is no label.
  bool insert_next_disk() { return insert_next_disk(nullptr); }

  Fetched read_file(const BackupFileEntry& entry, const RestoreTarget& target);

 private:
  /// While `missing` is a file that the disk in the drive lacks, that disk is not taken for the
  /// wrong one: the file is named instead.
  bool insert_next_disk(const FileName* missing);

  bool holds_data_files() const;

  BackupSelection selection_;
  std::function<bool(int disk)> ask_for_disk_;
  int disk_ = 0;
  std::optional<RunStamp> run_;  ///< Of disk 1; nothing for a backup made before there were stamps.
  bool is_missing_file_shown_ = false;
};

}  // namespace korvo
