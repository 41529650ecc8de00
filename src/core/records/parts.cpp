/*
 * Lays out and checks the parts of a combined file by turning a PartExtent into byte offsets for
 * read_bytes and write_bytes. A new part is written front to back: record 0, the free records,
 * then the free record and end record that close it. A failed transfer stops the work at once, and
 * what was written before it stays.
 */
#include "core/records/parts.h"

#include <vector>

namespace korvo {
namespace {

constexpr int64_t kRunBytes = 256 << 10;

// The lower bound on the length also keeps write_free_records from dividing by zero.
bool is_possible(const PartExtent& part) {
  return part.record_length >= static_cast<int>(sizeof(FileHeader)) && part.records >= 0;
}

}  // namespace

Result write_free_records(const PartExtent& part, int64_t first, int64_t last, Slot slot) {
  if (!is_possible(part)) return Result::bad_description;
  if (first > last) return Result::ok;

  const int64_t length = part.record_length;
  // The added one keeps a run from being empty when a record is longer than kRunBytes. At 512
  // bytes a run holds 262144 / 512 + 1 = 513 records, so records 1 to 1000 go as 513 and then 487.
  const int64_t per_run = std::min(last - first + 1, kRunBytes / length + 1);
  std::vector<Byte> run(per_run * length);
  for (int64_t i = 0; i < per_run; ++i) make_free_record(Bytes(run).subspan(i * length, length));

  for (int64_t record = first; record <= last; record += per_run) {
    const ByteView bytes = ByteView(run).first(std::min(per_run, last - record + 1) * length);
    if (auto result = write_bytes(bytes, part.offset_of(record), slot); result != Result::ok)
      return result;
  }
  return Result::ok;
}

Result write_part_end(const PartExtent& part, Slot slot) {
  if (!is_possible(part)) return Result::bad_description;
  std::vector<Byte> records(2 * static_cast<size_t>(part.record_length), kEndMark);
  make_free_record(Bytes(records).first(part.record_length));
  const int64_t offset = part.offset_of(int64_t{part.records} + 1);
  if (auto result = write_bytes(records, offset, slot); result != Result::ok) return result;

  // Zeroed so that an end mark found below comes from the file and not from what this buffer held
  // for the write.
  fill_bytes(records, 0);
  if (auto result = read_bytes(records, offset, slot); result != Result::ok) return result;
  return is_end_record(Bytes(records).last(part.record_length)) ? Result::ok : Result::disk_full;
}

Result write_empty_part(const PartExtent& part, ByteView header, Slot slot) {
  if (!is_possible(part) || std::ssize(header) > part.record_length) return Result::bad_description;
  std::vector<Byte> first(part.record_length);
  copy_bytes(header, first);
  if (auto result = write_bytes(first, part.base, slot); result != Result::ok) return result;
  // A part of no records gives the range 1 to 0, which is empty and succeeds.
  if (auto result = write_free_records(part, 1, part.records, slot); result != Result::ok)
    return result;
  return write_part_end(part, slot);
}

bool end_record_stands(const PartExtent& part, Slot slot) {
  if (!is_possible(part)) return false;
  std::vector<Byte> record(part.record_length);
  return read_bytes(record, part.end() - part.record_length, slot) == Result::ok &&
         is_end_record(record);
}

bool key_header_stands_at(int64_t offset, int node_size, Slot slot) {
  KeyFileHeader header;
  return read_bytes(bytes_of(header), offset, slot) == Result::ok && header.fits(node_size);
}

Result set_key_state(const PartExtent& part, KeyState state, Slot slot) {
  constexpr int64_t kStateOffset = offsetof(KeyFileHeader, state);
  return write_bytes(bytes_of(state), part.base + kStateOffset, slot);
}

Result copy_file_bytes(FilePosition from, FilePosition to, int64_t length) {
  std::vector<Byte> buffer(std::min(length, kRunBytes));
  while (length > 0) {
    const Bytes run = Bytes(buffer).first(std::min(length, kRunBytes));
    // What remains is also where this run starts: 600 KiB goes as 344 to 600, 88 to 344, then 0 to
    // 88. Going backwards, an overlapping move to a higher offset reads its source bytes before
    // overwriting them.
    length -= std::ssize(run);
    Result result = read_bytes(run, from.offset + length, from.slot);
    if (result == Result::ok) result = write_bytes(run, to.offset + length, to.slot);
    if (result != Result::ok) return result;
  }
  return Result::ok;
}

}  // namespace korvo
