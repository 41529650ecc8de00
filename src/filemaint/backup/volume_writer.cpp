#include "filemaint/backup/volume_writer.h"

namespace korvo {
namespace {

/// A full disk is not trusted with its last slots: this many, the failed one included, are written
/// again on the next.
constexpr int64_t kSlotsGivenUp = 5;

}  // namespace

VolumeWriter::VolumeWriter(const BackupFileEntry& entry, Slot source, int32_t records,
                           const RunStamp& stamp)
    : entry_(entry),
      source_(source),
      records_(records),
      stamp_(stamp),
      slot_length_(slot_length_of(entry)) {}

Result VolumeWriter::write_piece(const FileName& backup, int next_disk) {
  numbers_.clear();
  next_slot_ = first_numbered_slot_ = 1;
  OpenFile file;
  Result result = create_record_file(backup, CreateMode::overwrite, file);
  if (result == Result::ok) result = copy_slots(file, next_disk);
  return result == Result::ok && file.is_open() ? file.close() : result;
}

Result VolumeWriter::copy_slots(OpenFile& file, int next_disk) {
  while (!is_finished()) {
    if (auto result = gather_run(); result != Result::ok) {
      blames_source_ = true;
      return result;
    }
    if (run_.empty()) continue;
    if (const auto failed_slot = write_run(file))
      return give_up_disk(file, *failed_slot, next_disk);
  }
  return write_header(file, next_slot_ - 1, 0);
}

Result VolumeWriter::gather_run() {
  const int64_t forgotten = std::max<int64_t>(std::ssize(numbers_) - kSlotsGivenUp, 0);
  numbers_.erase(numbers_.begin(), numbers_.begin() + forgotten);
  first_numbered_slot_ += forgotten;
  run_.clear();

  // FR.DAT and PL.DAT may end before their capacity does.
  const int64_t length = entry_.record_length;
  int64_t size = 0;
  if (auto result = record_file_size(size, source_); result != Result::ok) return result;
  const int64_t end = std::min(int64_t{records_} + 1, size / length);
  read_.resize(std::clamp<int64_t>(end - next_record_, 1, slots_per_run(entry_)) * length);
  if (auto result = read_bytes(read_, next_record_ * length, source_); result != Result::ok)
    return result;

  for (ByteView rest = read_; !rest.empty(); rest = rest.subspan(length), ++next_record_) {
    const ByteView record = rest.first(length);
    if (entry_.has_header() && next_record_ > 0 && has_free_mark(record)) continue;
    const SlotPrefix number = numbers_.emplace_back(static_cast<int32_t>(next_record_));
    for (const ByteView piece : {bytes_of(number), record})
      run_.insert(run_.end(), piece.begin(), piece.end());
  }
  if (next_record_ == end) next_record_ = int64_t{records_} + 1;
  return Result::ok;
}

/// The first slot that did not arrive, if any. The last slot of each run is read back.
std::optional<int64_t> VolumeWriter::write_run(Slot file) {
  const int64_t last_slot = next_slot_ + std::ssize(run_) / slot_length_ - 1;
  if (write_bytes(run_, next_slot_ * slot_length_, file) != Result::ok) {
    int64_t size = 0;
    if (record_file_size(size, file) != Result::ok) return next_slot_;
    return std::clamp(size / slot_length_, next_slot_, last_slot);
  }
  std::vector<Byte> stored(slot_length_);
  if (read_bytes(stored, last_slot * slot_length_, file) != Result::ok ||
      compare_bytes(stored, ByteView(run_).last(slot_length_)) != 0) {
    return next_slot_;
  }
  next_slot_ = last_slot + 1;
  return std::nullopt;
}

Result VolumeWriter::give_up_disk(OpenFile& file, int64_t failed_slot, int next_disk) {
  const int64_t last_kept = failed_slot - kSlotsGivenUp;
  next_record_ = numbers_[std::max<int64_t>(last_kept + 1, 1) - first_numbered_slot_];
  return failed_slot == 1 ? delete_record_file(file) : write_header(file, last_kept, next_disk);
}

/// Until this is written the header is all zeros, which no restore accepts. The slots go to the
/// disk first, so that it never vouches for any that are not there.
Result VolumeWriter::write_header(Slot file, int64_t last_slot, int continuation) {
  const StampedHeader header{
      {static_cast<int32_t>(last_slot), records_, static_cast<uint16_t>(slot_length_),
       static_cast<int16_t>(continuation)},
      stamp_};
  Result result = sync_record_file(file);
  if (result == Result::ok) result = write_record(header, 0, file);
  return result == Result::ok ? sync_record_file(file) : result;
}

}  // namespace korvo
