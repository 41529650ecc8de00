#include "filemaint/backup/volume_reader.h"

#include "core/folders.h"
#include "core/process/reporting.h"
#include "core/records/parts.h"

namespace korvo {
namespace {

/// How many bytes of records are written at a time.
constexpr int64_t kPendingBytes = 256 << 10;

/// Puts the pieces of one file together.
class Assembly {
 public:
  Assembly(const BackupFileEntry& entry, const RestoreTarget& target,
           const std::optional<RunStamp>& run)
      : entry_(entry), target_(target), run_(run), slot_length_(slot_length_of(entry)) {}

  /// `not_found` when the disk has no piece, `other_backup` when its piece is of another run.
  Result add_piece(const FileName& backup, int disk) {
    OpenFile file;
    BackupHeader header;
    Result result = open_record_file(backup, OpenMode::exclusive, file);
    if (result == Result::not_found && is_begun()) passed_a_disk_ = true;
    if (result == Result::ok) result = read_header(file, disk, header);
    if (result == Result::ok) result = copy_slots(file, header.last_slot);
    if (result != Result::ok || header.continuation != 0) return result;
    if (!lacks_nothing()) return Result::bad_backup_file;
    if (entry_.has_header()) result = target_.finish(counts_, next_record_);
    blames_target_ = result != Result::ok;
    is_whole_ = result == Result::ok;
    return result;
  }

  bool is_begun() const { return records_ >= 0; }
  bool is_whole() const { return is_whole_; }
  bool blames_target() const { return blames_target_; }

 private:
  Result read_header(Slot file, int disk, BackupHeader& header) {
    int64_t size = 0;
    StampedHeader stored;
    if (auto result = record_file_size(size, file); result != Result::ok) return result;
    if (size < int64_t{sizeof(stored)}) return Result::bad_backup_file;
    if (auto result = read_record(stored, 0, file); result != Result::ok) return result;
    // The header comes last, with the stamp: a piece without one was cut short, in whatever run.
    if (is_filled_with(bytes_of(stored.header), 0)) return Result::bad_backup_file;
    if (auto result = judge_run(stored.stamp); result != Result::ok) return result;
    header = stored.header;

    // A full disk also holds the slots that it gave up.
    const int64_t counted = (int64_t{header.last_slot} + 1) * slot_length_;
    const bool fits_disk = header.continuation == 0
                               ? size == counted
                               : size >= counted && header.continuation == disk + 1;
    const bool fits_file = header.slot_length == slot_length_ &&
                           entry_.record_length >= int{sizeof(FileHeader)} && header.records >= 0 &&
                           (!is_begun() || header.records == records_);
    records_ = header.records;
    return fits_disk && fits_file ? Result::ok : Result::bad_backup_file;
  }

  /// Only where disk 1's label bears a stamp. A run always writes its label before its files, so
  /// a file of an earlier run than the label's is one that the run did not take; one without a
  /// stamp is of a backup made without stamps, which came earlier too.
  Result judge_run(const RunStamp& bytes) const {
    if (!run_) return Result::ok;
    const std::optional<RunStamp> stamp = stamp_in(bytes);
    if (stamp == run_) return Result::ok;
    return !stamp || is_earlier(*stamp, *run_) ? Result::earlier_backup : Result::other_backup;
  }

  Result copy_slots(Slot file, int64_t last_slot) {
    std::vector<Byte> run;
    for (int64_t slot = 1; slot <= last_slot; slot += slots_per_run(entry_)) {
      run.resize(std::min(slots_per_run(entry_), last_slot - slot + 1) * slot_length_);
      if (auto result = read_bytes(run, slot * slot_length_, file); result != Result::ok)
        return result;
      for (ByteView rest = run; !rest.empty(); rest = rest.subspan(slot_length_)) {
        if (auto result = place(rest.first(slot_length_)); result != Result::ok) return result;
      }
    }
    const Result result = write_pending();
    blames_target_ = result != Result::ok;
    return result;
  }

  Result place(ByteView slot) {
    const int32_t number = load<SlotPrefix>(slot);
    const ByteView record = slot.subspan(sizeof(SlotPrefix));
    // Every file begins with record 0: a piece that does not is a continuation without its start.
    const bool may_skip = entry_.has_header() && next_record_ > 0;
    if (number > records_ || (may_skip ? number < next_record_ : number != next_record_))
      return Result::bad_backup_file;

    Result result = Result::ok;
    if (number == 0 && entry_.has_header()) {
      counts_ = load<FileHeader>(record);
      if (counts_.total_records != records_ || counts_.highest_used > records_)
        return Result::bad_backup_file;
      result = target_.prepare(counts_);
    } else if (number > next_record_) {
      result = write_pending();
      if (result == Result::ok)
        result = write_free_records({.record_length = entry_.record_length}, next_record_,
                                    number - 1, target_.file);
    }
    if (result == Result::ok) {
      if (pending_.empty()) pending_start_ = number * std::ssize(record);
      pending_.insert(pending_.end(), record.begin(), record.end());
      if (std::ssize(pending_) >= kPendingBytes) result = write_pending();
    }
    blames_target_ = result != Result::ok;
    next_record_ = int64_t{number} + 1;
    ++placed_;
    return result;
  }

  /// The records placed since the last write, which follow one another.
  Result write_pending() {
    const Result result =
        pending_.empty() ? Result::ok : write_bytes(pending_, pending_start_, target_.file);
    pending_.clear();
    return result;
  }

  /// A disk without a piece in the middle of a file either had no room for one or belongs to
  /// another backup. Without stamps, any disk may be of another backup. Only the count of the
  /// records tells.
  bool lacks_nothing() const {
    if (!entry_.has_header()) return placed_ == int64_t{records_} + 1;
    const bool is_of_one_run = run_ && !passed_a_disk_;
    return placed_ > 0 && (is_of_one_run || placed_ - 1 == counts_.total_used);
  }

  const BackupFileEntry& entry_;
  const RestoreTarget& target_;
  const std::optional<RunStamp>& run_;
  int64_t slot_length_;
  int32_t records_ = -1;
  FileHeader counts_;
  int64_t next_record_ = 0;
  int64_t placed_ = 0;
  bool passed_a_disk_ = false;
  bool is_whole_ = false;
  bool blames_target_ = false;
  std::vector<Byte> pending_;  ///< Written in one go, which spares the cache.
  int64_t pending_start_ = 0;
};

}  // namespace

bool VolumeReader::insert_next_disk(const FileName* missing) {
  ++disk_;
  const std::string label_name = backup_label_file(selection_.folder).name;
  while (ask_for_disk_(disk_)) {
    const std::optional<DiskLabel> label = read_disk_label(selection_.folder);
    if (!label) {
      show_error(Result::label_not_read, label_name);
      break;
    }
    // Disk 1 tells which run the backup is.
    const bool is_of_run = disk_ == 1 || label->stamp == run_;
    if (label->disk == disk_ && is_of_run) {
      run_ = label->stamp;
      return true;
    }
    if (label->disk == disk_) {
      show_error(Result::other_backup, label_name);
    } else if (missing && label->disk == disk_ - 1 && is_of_run) {
      is_missing_file_shown_ = true;
      show_error(Result::backup_file_missing, missing->name);
    } else {
      show_error(Result::wrong_disk, label_name);
    }
  }
  return false;
}

Fetched VolumeReader::read_file(const BackupFileEntry& entry, const RestoreTarget& target) {
  const FileName backup = selection_.backup_file(entry);
  Assembly assembly(entry, target, run_);
  is_missing_file_shown_ = false;
  do {
    const Result result = assembly.add_piece(backup, disk_);
    if (result == Result::not_found) {
      // The data files follow PL.DAT. Until one of them turns up, it may lie on a later disk.
      if (entry.code == kLayoutsCode && !assembly.is_begun() && holds_data_files())
        return Fetched::absent;
    } else if (result == Result::other_backup || result == Result::earlier_backup) {
      // Layouts that another run left are no part of a backup that was made without them.
      if (entry.code == kLayoutsCode && !assembly.is_begun()) return Fetched::absent;
      show_error(result, backup.name);
      return Fetched::mixed;
    } else if (result == Result::disk_full && assembly.blames_target()) {
      return Fetched::no_room;
    } else if (result != Result::ok) {
      show_error(result, assembly.blames_target() ? target.name.name : backup.name);
      return Fetched::failed;
    }
    // A file that does not begin on a disk begins on the next only when that one was full.
  } while (!assembly.is_whole() && insert_next_disk(assembly.is_begun() ? nullptr : &backup));
  if (assembly.is_whole()) return Fetched::whole;
  if (!assembly.is_begun() && !is_missing_file_shown_)
    show_error(Result::backup_file_missing, backup.name);
  return Fetched::quit;
}

bool VolumeReader::holds_data_files() const {
  const std::string pattern = backup_volume_file(selection_.company, "??", {}).name;
  return std::ranges::any_of(list_matching_files(selection_.folder, pattern),
                             [&](auto& name) { return is_digit(name[pattern.find('?')]); });
}

}  // namespace korvo
