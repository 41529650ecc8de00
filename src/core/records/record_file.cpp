/*
 * Opens, creates and deletes record files through slots, and moves bytes between them and the
 * caller's buffers. Opens and creations pass through take_slot, which settles interrupted commits
 * before it touches the file. Transfers by record number are turned into byte offsets and checked
 * for locks, then join the plain byte transfers, where with_host_file adds the slot's base offset
 * and translates the host's status.
 */
#include "core/records/record_file.h"

#include "core/process/reporting.h"
#include "core/records/host_errors.h"
#include "core/records/recovery.h"

namespace korvo {
namespace {

using host::Creation;
using host::Sharing;

// What `file` held is closed first, even if the open then fails, so its slot can serve again. The
// slot is sought only after the commit check, because a recovery opens files through this same
// function. For Use::reading, `creation` and `naming` have no effect.
Result take_slot(const std::string& name, Sharing sharing, Creation creation, OpenFile& file,
                 host::Naming naming = host::Naming::system, Use use = Use::writing) {
  file.reset();
  // Nobody may write what a half-done commit still needs, nor make a file of such a name.
  if (auto refusal = finish_commits_then_check(name, use); refusal != Result::ok) return refusal;
  const Slot slot = find_free_slot();
  if (slot == Slot::none) return Result::too_many_files;

  FileSlot& entry = file_slot(slot);
  const host::Status status = use == Use::reading
                                  ? entry.file.open_for_reading(name, sharing)
                                  : entry.file.open(name, sharing, creation, naming);
  if (!status.ok()) {
    const bool creating = creation != Creation::never;
    return map_dos_error(creating ? FileOperation::create : FileOperation::open, status);
  }
  // Set only after the host has opened the file, so a failed open leaves the slot's kind and count
  // as they were.
  entry.kind = FileSlot::Kind::single;
  entry.use_count = 1;
  file = OpenFile(slot);
  return Result::ok;
}

/// Runs `action(file, the slot's base offset)` and translates its status.
template <class Action>
Result with_host_file(Slot slot, Action action) {
  const FileSlot& entry = file_slot(slot);
  if (entry.kind == FileSlot::Kind::free) return Result::io_error;
  host::File& file = host_file(slot);
  if (!file.is_open()) return Result::bad_handle;
  return result_of(FileOperation::transfer, action(file, entry.base_offset));
}

// A file that is not shared answers no without asking the host.
bool is_locked_elsewhere(int64_t offset, int64_t length, Slot slot) {
  const FileSlot& entry = file_slot(slot);
  return entry.file.is_shared() && entry.file.is_locked_elsewhere(offset, length);
}

}  // namespace

Result open_record_file(const std::string& name, OpenMode mode, OpenFile& file) {
  const bool shared = mode == OpenMode::shared || mode == OpenMode::shared_reading;
  // `reading` still asks for exclusive sharing; Use::reading is what selects the read-only open
  // and the milder commit check.
  return take_slot(name, shared ? Sharing::shared : Sharing::exclusive, Creation::never, file,
                   host::Naming::system, only_reads(mode) ? Use::reading : Use::writing);
}

Result create_record_file(const std::string& name, CreateMode mode, OpenFile& file) {
  switch (mode) {
    case CreateMode::if_missing:
      return take_slot(name, Sharing::exclusive, Creation::if_missing, file);
    case CreateMode::overwrite: return take_slot(name, Sharing::exclusive, Creation::emptied, file);
    case CreateMode::work: return take_slot(name, Sharing::work, Creation::afresh, file);
    case CreateMode::typed:
      return take_slot(name, Sharing::exclusive, Creation::emptied, file, host::Naming::user);
    case CreateMode::new_only: break;
  }
  const Result result = take_slot(name, Sharing::exclusive, Creation::only_new, file);
  if (result != Result::already_exists) return result;
  // Tells an existing file that somebody holds from one that merely exists. The handle is a
  // temporary, so a file that does open is closed again at once.
  return host::File().open(name, Sharing::exclusive) == host::kInUse ? Result::file_in_use : result;
}

Result delete_record_file(const std::string& name) {
  // Nor may anybody delete what a half-done commit still needs.
  if (auto refusal = finish_commits_then_check(name, Use::writing); refusal != Result::ok)
    return refusal;
  return result_of(FileOperation::remove, host::remove_file(name));
}

Result delete_record_file(OpenFile& file) {
  if (!file.is_open()) return Result::ok;
  // The status is kept because the reset that follows gives up the slot, whether or not the file
  // could be removed.
  const host::Status status = file_slot(file).file.remove();
  file.reset();
  if (status.ok()) return Result::ok;
  // Destructors call this, so no failure may stop to ask for a key.
  return status == host::kInUse ? Result::file_in_use : Result::not_found;
}

Result read_record(Bytes buffer, int32_t record, Slot slot) {
  const int64_t offset = record * std::ssize(buffer);
  // Record 0 is exempt, so a locked header can still be read. A negative number skips the lock
  // query too, and its negative offset is then refused by read_bytes as `io_error`.
  if (record > 0 && is_locked_elsewhere(offset, std::ssize(buffer), slot))
    return Result::record_locked;
  return read_bytes(buffer, offset, slot);
}

Result write_record(ByteView buffer, int32_t record, Slot slot) {
  const int64_t offset = record * std::ssize(buffer);
  // Unlike a read, this includes record 0: a header locked by another station cannot be written.
  if (record >= 0 && is_locked_elsewhere(offset, std::ssize(buffer), slot))
    return Result::record_locked;
  return write_bytes(buffer, offset, slot);
}

Result read_bytes(Bytes buffer, int64_t offset, Slot slot) {
  // Tested before the base is added, since a negative offset in a slot with a base above 0 could
  // otherwise land in the bytes before it.
  if (offset < 0) return Result::io_error;
  if (buffer.empty()) return Result::end_of_file;
  return with_host_file(
      slot, [&](host::File& file, int64_t base) { return file.read(buffer, base + offset); });
}

Result write_bytes(ByteView buffer, int64_t offset, Slot slot) {
  if (offset < 0) return Result::io_error;
  if (buffer.empty()) return Result::end_of_file;
  return with_host_file(
      slot, [&](host::File& file, int64_t base) { return file.write(buffer, base + offset); });
}

Result append_bytes(ByteView buffer, Slot slot) {
  int64_t size = 0;
  if (auto result = record_file_size(size, slot); result != Result::ok) return result;
  // The size counts from the start of the file, but write_bytes adds the base again. With a base
  // of 4096 and a size of 10000 the offset is 5904, which lands at 10000.
  return write_bytes(buffer, size - file_slot(slot).base_offset, slot);
}

Result record_file_size(int64_t& size, Slot slot) {
  return with_host_file(slot, [&](host::File& file, int64_t) { return file.size(size); });
}

// `size` is that of the whole file; the slot's base is not added.
Result extend_record_file(int64_t size, Slot slot) {
  return with_host_file(slot, [&](host::File& file, int64_t) { return file.extend(size); });
}

Result flush_record_file(Slot slot) {
  return with_host_file(slot, [](host::File& file, int64_t) { return file.flush(); });
}

Result sync_record_file(Slot slot) {
  return with_host_file(slot, [](host::File& file, int64_t) { return file.sync(); });
}

Result is_record_free(int32_t record, int length, Slot slot) {
  std::array<Byte, kFreeMarkLength> mark{};
  // Only the mark at the start of the record is read, so `length` serves just to find it. The read
  // goes by bytes, so a lock on the record does not hinder it.
  if (auto result = read_bytes(mark, int64_t{record} * length, slot); result != Result::ok)
    return result;
  return has_free_mark(mark) ? Result::ok : Result::record_in_use;
}

Result read_file_header(FileHeader& header, Slot slot) {
  return show_error(Location::file_header, read_record(header, 0, slot));
}

}  // namespace korvo
