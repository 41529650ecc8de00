#include "core/records/operations.h"

#include <tuple>

#include "core/keys/record_keys.h"
#include "core/process/leaving.h"
#include "core/process/reporting.h"
#include "core/records/fields.h"
#include "core/records/locks.h"

namespace korvo {
namespace {

Reported report_record_file_error(Result result, Slot slot) {
  if (result == Result::ok) return {result};
  return show_error(Location::record_operation, result, make_slot_data_file_name(slot));
}

/// For a record that this station has locked, so that there is no need to ask who else has.
Result write_own_record(ByteView bytes, int32_t record, Slot slot) {
  return write_bytes(bytes, int64_t{record} * file_slot(slot).record_length, slot);
}

/// The record as it is in the buffer, but marked free.
std::vector<Byte> freed_image(Slot slot) {
  const ByteView record = file_slot(slot).record_buffer();
  std::vector<Byte> image(record.begin(), record.end());
  fill_bytes(Bytes(image).first(kFreeMarkLength), kFreeMark);
  return image;
}

/// The header lock makes an add or a delete one unit. Nothing has been written while it is awaited.
Result lock_and_read_header(RecordLock& lock, FileHeader& header, Slot slot) {
  if (auto result = lock.acquire(0, slot, short_delay_or_exit); result != Result::ok)
    return report_record_file_error(result, slot);
  return read_file_header(header, slot);
}

/// Locks the first free record from `next_available` on, wrapping round. Goes round again for as
/// long as there are free records that other stations have locked.
Result find_free_record(const FileHeader& header, Slot slot, RecordLock& lock, int32_t& record) {
  const int32_t total = header.total_records;
  const int32_t start = header.next_available;
  for (;; short_delay_or_exit()) {
    bool met_locked = false;
    record = start >= 1 && start <= total ? start : 1;
    for (int32_t left = total; left > 0; --left, record = record % total + 1) {
      Result result = is_slot_record_free(record, slot);
      if (result == Result::record_in_use) continue;
      if (result == Result::end_of_file) {  // Nothing further on can be free.
        left -= total - record;
        record = total;
        continue;
      }
      if (result == Result::ok) result = lock.try_acquire(record, slot);
      if (result != Result::record_locked || is_blocked_by_own_locks(record, slot)) return result;
      met_locked = true;
    }
    if (!met_locked) return Result::file_full;
  }
}

Result add_record(int32_t& record, Slot slot) {
  RecordLock header_lock;
  FileHeader header;
  if (auto result = lock_and_read_header(header_lock, header, slot); result != Result::ok)
    return result;
  if (header.total_used >= header.total_records)
    return report_record_file_error(Result::file_full, slot);

  RecordLock record_lock;
  if (auto result = find_free_record(header, slot, record_lock, record); result != Result::ok)
    return report_record_file_error(result, slot);

  header.highest_used = std::max<int32_t>(header.highest_used, record);
  header.total_used += 1;
  header.next_available = record + 1;

  Result result = report_record_file_error(
      write_own_record(file_slot(slot).record_buffer(), record, slot), slot);
  if (result == Result::ok) result = insert_record_keys(record, slot);
  if (result == Result::ok) {
    result = write_file_header(header, slot);
    if (result == Result::ok) return result;
    std::ignore = remove_record_keys(record, slot);
  }
  // The caller is told of the first failure, whatever becomes of the undoing.
  std::ignore = write_own_record(freed_image(slot), record, slot);
  return result;
}

int32_t highest_used_below(int32_t record, Slot slot) {
  --record;
  while (record > 0 && is_slot_record_free(record, slot) == Result::ok) --record;
  return record;
}

Result delete_record(int32_t record, Slot slot) {
  if (is_slot_record_free(record, slot) == Result::ok) return Result::ok;

  RecordLock header_lock;
  FileHeader header;
  if (auto result = lock_and_read_header(header_lock, header, slot); result != Result::ok)
    return result;
  if (record > header.total_records)
    return report_record_file_error(Result::bad_record_number, slot);

  const Bytes buffer = file_slot(slot).record_buffer();
  if (auto result = read_record(buffer, record, slot); result != Result::ok)
    return report_record_file_error(result, slot);
  if (has_free_mark(buffer)) return Result::ok;  // Another station was first.
  if (auto result = write_record(freed_image(slot), record, slot); result != Result::ok)
    return report_record_file_error(result, slot);

  if (record == header.highest_used) header.highest_used = highest_used_below(record, slot);
  header.next_available = std::min<int32_t>(header.next_available, record);
  header.total_used = std::max<int32_t>(header.total_used, 1) - 1;
  if (auto result = write_file_header(header, slot); result != Result::ok) {
    std::ignore = write_own_record(buffer, record, slot);  // A delete that fails keeps the record.
    return result;
  }
  // Still under the lock: with the place filled again, old and new keys might not fit the nodes.
  return remove_record_keys(record, slot);
}

Result read_into_buffer(int32_t record, Slot slot, bool wait) {
  for (;; short_delay_or_exit()) {
    const Result result = read_record(file_slot(slot).record_buffer(), record, slot);
    if (result != Result::record_locked) return report_record_file_error(result, slot);
    if (!wait) return result;
  }
}

Result rewrite_record(Section section, int32_t record, Slot slot, KeyRenewal renewal) {
  if (auto result = write_record(file_slot(slot).record_buffer(), record, slot);
      result != Result::ok) {
    return report_record_file_error(result, slot);
  }
  if (section != Section::data) return Result::ok;

  // Saved even after a failure, or a second try would repeat the keys that did go in.
  const Result result = renew_record_keys(record, slot, renewal);
  save_key_fields(section, slot);
  return result;
}

/// Behind the data records lie the free and the end record, and then the key parts.
Result check_within_data_part(int32_t record, Slot slot) {
  FileHeader header;
  if (auto result = read_file_header(header, slot); result != Result::ok) return result;
  if (record <= header.total_records) return Result::ok;
  return report_record_file_error(Result::bad_record_number, slot);
}

Result perform(Section section, int32_t& record, Slot slot, RecordOperation operation) {
  using Op = RecordOperation;
  if (operation != Op::add && (section == Section::data || operation == Op::remove) && record < 1)
    return report_record_file_error(Result::bad_record_number, slot);
  if (!file_slot(slot).buffer || !find_field_descriptor(section, kAnyField, slot)) {
    const bool whole_record = operation == Op::add || operation == Op::remove;
    return report_record_file_error(
        whole_record ? Result::field_not_found : Result::section_not_found, slot);
  }
  // A delete looks under the header's lock.
  if (section == Section::data && operation != Op::add && operation != Op::remove) {
    if (auto result = check_within_data_part(record, slot); result != Result::ok) return result;
  }
  switch (operation) {
    case Op::add: return add_record(record, slot);
    case Op::remove: return delete_record(record, slot);
    case Op::read:
    case Op::try_read: return read_into_buffer(record, slot, operation == Op::read);
    case Op::rewrite: return rewrite_record(section, record, slot, KeyRenewal::changed);
    case Op::rewrite_and_key: return rewrite_record(section, record, slot, KeyRenewal::insert_all);
  }
  return Result::io_error;
}

}  // namespace

Result record_operation(Section section, int32_t& record, Slot slot, RecordOperation operation) {
  const Result result =
      with_messages_held([&] { return perform(section, record, slot, operation); });
  if (result == Result::ok && operation != RecordOperation::remove) save_key_fields(section, slot);
  return result;
}

Result write_file_header(const FileHeader& header, Slot slot) {
  return report_record_file_error(write_bytes(bytes_of(header), 0, slot), slot);
}

}  // namespace korvo
