/*
 * Keeps a list of the record locks that this process holds, next to the locks taken on the files
 * themselves. lock_record consults the list before it asks the host, and release_locks takes
 * entries out as it unlocks them. RecordLock ties one such lock to a scope.
 */
#include "core/records/locks.h"

#include <tuple>
#include <vector>

#include "core/records/host_errors.h"

namespace korvo {
namespace {

// Locks are equal only if slot, offset and length all agree, so an unlock must give the same
// record length as its lock did.
struct LockRecord {
  Slot slot;
  int64_t offset;
  int length;

  bool operator==(const LockRecord&) const = default;
};

std::vector<LockRecord> held_locks;

LockRecord region_of(int32_t record, int length, Slot slot) {
  // Widened before the multiplication: record 20000000 of 128 bytes lies at 2560000000, beyond 32
  // bits.
  return {slot, file_slot(slot).base_offset + int64_t{record} * length, length};
}

bool has_held_lock_table() {
  const OsType type = common().os_type;
  return (type >= OsType::dos && type <= OsType::netbios) || type == OsType::concurrent_dos;
}

bool takes_real_locks() { return common().os_type != OsType::etherseries; }

bool is_held(const LockRecord& lock) { return std::ranges::count(held_locks, lock) > 0; }

bool is_refused_here(const LockRecord& lock) {
  if (!has_held_lock_table()) return is_held(lock);
  // With 100 locks held a new one is refused, but one already held still passes.
  return !is_held(lock) && held_locks.size() >= kHeldLockLimit;
}

template <class Predicate>
void release_locks(Predicate wanted) {
  std::erase_if(held_locks, [&](const LockRecord& lock) {
    if (!wanted(lock)) return false;
    // An unlock always counts as done: at the latest the lock goes with its file.
    if (takes_real_locks()) std::ignore = host_file(lock.slot).unlock(lock.offset, lock.length);
    return true;
  });
}

}  // namespace

Result lock_record(int32_t record, int length, Slot slot) {
  host::File& file = host_file(slot);
  if (!file.is_open()) return Result::ok;
  if (record < 0 || length <= 0) return Result::bad_record_number;

  const LockRecord lock = region_of(record, length, slot);
  if (is_refused_here(lock)) return Result::record_locked;
  // No second entry is made, so one unlock releases the record however often it was locked.
  if (is_held(lock)) return Result::ok;
  const host::Status status = takes_real_locks() ? file.lock(lock.offset, length) : host::Status();
  const Result result = result_of(FileOperation::lock, status);
  if (result == Result::ok) held_locks.push_back(lock);
  return result;
}

void unlock_record(int32_t record, int length, Slot slot) {
  const LockRecord wanted = region_of(record, length, slot);
  release_locks([&](const LockRecord& lock) { return lock == wanted; });
}

bool is_blocked_by_own_locks(int32_t record, Slot slot) {
  return is_refused_here(region_of(record, file_slot(slot).record_length, slot));
}

void release_slot_locks(Slot slot) {
  release_locks([&](const LockRecord& lock) { return lock.slot == slot; });
}

void release_all_locks() {
  release_locks([](const LockRecord&) { return true; });
}

Result RecordLock::try_acquire(int32_t record, Slot slot) {
  // The earlier record is given up first, even if the new one is then refused.
  release();
  const Result result = lock_slot_record(record, slot);
  if (result == Result::ok) {
    slot_ = slot;
    record_ = record;
  }
  return result;
}

Result RecordLock::acquire(int32_t record, Slot slot, void (*pause)()) {
  for (;; pause()) {
    const Result result = try_acquire(record, slot);
    // Only a refusal by others is worth waiting out; this process's own locks would not go away
    // during the pause.
    if (result != Result::record_locked || is_blocked_by_own_locks(record, slot)) return result;
  }
}

void RecordLock::release() {
  // Clearing the slot makes a second release, such as the destructor's, do nothing.
  if (slot_ != Slot::none) unlock_slot_record(record_, std::exchange(slot_, Slot::none));
}

}  // namespace korvo
