/*
 * Tells for one position after another whether it holds a live record, a free record or the end of
 * the data part. begin compares the header's count with the dictionary and the file size; step
 * then has to be called with rising numbers, because it remembers when key parts follow.
 */
#include "fixer/diagnose/record_walk.h"

#include "fixer/data_files.h"

namespace korvo::fixer {

Result RecordWalk::begin(Slot master, int32_t stated, FileDictionary& dictionary) {
  master_ = master;
  stated_ = stated;
  const auto parts =
      part_extents(dictionary.parts_of(file_slot(master).file_number), &FileRecord::records_built);
  // Without a key file's description there is no telling its nodes from records.
  if (parts.empty()) return Result::file_not_described;
  if (parts.size() > 1) node_size_ = parts[1].record_length;

  int64_t size = 0;
  const Result result = record_file_size(size, master);
  // Both must agree: the dictionary's count with the header's, and the end of the last part with
  // the file size.
  stated_is_confirmed_ = parts.front().records == stated && parts.back().end() == size;
  return result;
}

Result RecordWalk::step(int32_t record, bool follows_free_record, Place& place) {
  place = Place::no_end_marker;
  if (keys_are_next_) return Result::ok;

  const Bytes buffer = file_slot(master_).record_buffer();
  const int64_t offset = record * std::ssize(buffer);
  Result result = read_bytes(buffer, offset, master_);
  if (result != Result::ok)
    return result == Result::end_of_file ? tail_of_file(record, place) : result;
  if (is_end_record(buffer)) {
    place = Place::end_marker;
    return Result::ok;
  }

  std::optional<int32_t> nodes;
  if (node_size_ != 0)
    result = look_for_key_part(offset + std::ssize(buffer), node_size_, master_, nodes);
  keys_are_next_ = nodes.has_value();
  const bool is_before_keys = keys_are_next_ && (follows_free_record || record > stated_);
  // With 10 records stated, 11 is the free record and 12 the place of the end record, so 12 ends
  // the walk even without its marker.
  const bool is_stated_end = stated_is_confirmed_ && record - 2 == stated_;
  if (!is_before_keys && !is_stated_end)
    place = has_free_mark(buffer) ? Place::free_record : Place::live_record;
  return result;
}

/// What is left of a record that was cut through counts only when it shows the free mark.
Result RecordWalk::tail_of_file(int32_t record, Place& place) const {
  const Result result = is_slot_record_free(record, master_);
  if (result == Result::ok) place = Place::free_record;
  return result == Result::record_in_use || result == Result::end_of_file ? Result::ok : result;
}

}  // namespace korvo::fixer
