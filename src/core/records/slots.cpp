/*
 * Keeps the table of open files and hands out its slots by number. A file set takes a master slot,
 * which owns the host file and counts its users, and key slots that lead back to it. `OpenFile`
 * owns one use and gives it up through `close_record_file`, which frees the slots with the last
 * use.
 */
#include "core/records/slots.h"

#include <memory>
#include <tuple>

#include "core/file_names.h"
#include "core/records/host_errors.h"
#include "core/records/locks.h"

namespace korvo {
namespace {

using Kind = FileSlot::Kind;

/// The entry behind the last slot stands for every slot that does not exist, and stays free.
std::array<FileSlot, kFileSlotCount + 1> open_file_table;

template <class Predicate>
Slot find_slot(Predicate wanted) {
  for (int16_t index = 0; index < kFileSlotCount; ++index) {
    if (wanted(open_file_table[index])) return Slot{index};
  }
  return Slot::none;
}

// Locks go first, while the entry still describes the file; building the entry anew then resets
// all its fields at once.
void free_slot(Slot slot) {
  release_slot_locks(slot);
  FileSlot* entry = &file_slot(slot);
  std::destroy_at(entry);
  std::construct_at(entry);
}

}  // namespace

FileSlot& file_slot(Slot slot) {
  // `Slot::none` is -1, which becomes 65535 as an unsigned number and is cut to 50, the spare
  // entry.
  return open_file_table[std::min<size_t>(static_cast<uint16_t>(slot), kFileSlotCount)];
}

host::File& host_file(Slot slot) {
  FileSlot& entry = file_slot(slot);
  return entry.kind == Kind::key_part ? file_slot(entry.master).file : entry.file;
}

Slot find_free_slot() {
  return find_slot([](const FileSlot& entry) { return entry.kind == Kind::free; });
}

Slot find_open_slot(const CompanyId& id, int file) {
  return find_slot([&](const FileSlot& entry) {
    return entry.kind != Kind::free && entry.file_number == file &&
           entry.company.application == id.application &&
           (id.is_master() || entry.company.company == id.company);
  });
}

// With two users, the first close only lowers the count to 1. Closing a key part counts as closing
// its master, and closing `Slot::none` does nothing and gives `ok`.
Result close_record_file(Slot slot) {
  if (file_slot(slot).kind == Kind::key_part) slot = file_slot(slot).master;
  FileSlot& entry = file_slot(slot);
  if (entry.kind == Kind::free || --entry.use_count > 0) return Result::ok;

  for (const Slot key_slot : entry.key_slots) free_slot(key_slot);
  release_slot_locks(slot);
  // The status is kept because `free_slot` destroys the entry and its file.
  const host::Status status = entry.file.close();
  free_slot(slot);
  return result_of(FileOperation::close, status);
}

void close_all_files() {
  for (int16_t index = 0; index < kFileSlotCount; ++index) free_slot(Slot{index});
}

std::string make_slot_data_file_name(Slot slot) {
  return data_file(file_slot(slot).company, file_slot(slot).file_number).name;
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  // Emptying `other` before the reset lets an object be assigned to itself: its slot is set aside,
  // nothing is closed, and the slot is put back.
  const Slot taken = other.release();
  reset();
  slot_ = taken;
  return *this;
}

void OpenFile::reset() { std::ignore = close(); }

}  // namespace korvo
