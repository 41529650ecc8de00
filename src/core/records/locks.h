// Record locks. A lock is granted or refused at once; the caller decides whether to try again.
//
// On the system types with a held-lock table, a process holds at most a hundred locks, and locking
// what it holds already succeeds. On the others that is refused. Type 8 only records its locks.
#pragma once

#include "core/records/slots.h"

namespace korvo {

inline constexpr size_t kHeldLockLimit = 100;

/// `record_locked` when refused. A slot that is not open is left to the transfer that follows.
Result lock_record(int32_t record, int length, Slot slot);
void unlock_record(int32_t record, int length, Slot slot);

inline Result lock_slot_record(int32_t record, Slot slot) {
  return lock_record(record, file_slot(slot).record_length, slot);
}

inline void unlock_slot_record(int32_t record, Slot slot) {
  unlock_record(record, file_slot(slot).record_length, slot);
}

/// Whether this process's own locks are why it cannot have this one, so that waiting is futile.
bool is_blocked_by_own_locks(int32_t record, Slot slot);

void release_slot_locks(Slot slot);
void release_all_locks();

/// One record of a slot, locked until this goes out of scope.
class RecordLock {
 public:
  RecordLock() = default;
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;
  ~RecordLock() { release(); }

  /// `record_locked` when another station has it.
  Result try_acquire(int32_t record, Slot slot);

  /// Calls `pause` between tries for as long as another station has the record.
  Result acquire(int32_t record, Slot slot, void (*pause)());

  void release();

 private:
  Slot slot_ = Slot::none;
  int32_t record_ = 0;
};

}  // namespace korvo
