// The open-file table: the fifty slots through which every file is used.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/base/result.h"
#include "core/process/heap.h"
#include "core/process/state.h"
#include "platform/files/file.h"

namespace korvo {

inline constexpr int kFileSlotCount = 50;

enum class Slot : int16_t { none = -1 };

enum class Access { read_write, read_only };

/// Whether a field is part of a key, and whether the next rewrite must renew that key.
enum class FieldState : char { plain = 'X', primary = 'P', unchanged = 'N', changed = 'Y' };

struct FieldDescriptor {
  int16_t number = 0;
  Section section = Section::none;
  FieldType type = FieldType::bytes;
  uint8_t length = 0;
  FieldState state = FieldState::plain;
  Bytes value{};  ///< In the master's record buffer; empty in a key file's table.
  Bytes saved{};  ///< Of a key field: its bytes as last read or written.
};

struct FileSlot {
  enum class Kind {
    free,
    single,    ///< A file opened by itself.
    master,    ///< The data part of a file set. Company 00 has no file behind it.
    key_part,  ///< Lives in its master's file.
  };

  Kind kind = Kind::free;
  host::File file;
  int use_count = 0;

  // What FR.DAT says of the file. Whoever opens a single file sets what they need of it.
  CompanyId company;
  int file_number = 0;
  int record_length = 0;
  Access access = Access::read_write;
  std::vector<FieldDescriptor> fields;

  // A master.
  HeapBlock buffer;  ///< The record, then the saved copies of its key fields.
  std::vector<KeyFileEntry> key_files;
  std::vector<Slot> key_slots;  ///< One for each of `key_files`, unless they were left closed.

  // A key part.
  Slot master = Slot::none;
  int64_t base_offset = 0;

  Bytes record_buffer() const { return buffer.bytes().first(buffer ? record_length : 0); }
};

/// A slot outside the table is a free one.
FileSlot& file_slot(Slot slot);

/// The file through which a slot is read and written: for a key part, its master's.
host::File& host_file(Slot slot);

Slot find_free_slot();

/// Company "00" stands for any company.
Slot find_open_slot(const CompanyId& id, int file);

/// A file set stays open until its last user has closed it.
Result close_record_file(Slot slot);

/// Frees every slot, whoever uses it. For the program loop, when no `OpenFile` is left.
void close_all_files();

/// For messages.
std::string make_slot_data_file_name(Slot slot);

/// Owns a slot, or one use of a file set, and closes it at the latest when it goes out of scope.
/// Whoever has written should `sync_record_file` or `close` and look at the result.
class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(Slot slot) : slot_(slot) {}
  OpenFile(OpenFile&& other) noexcept : slot_(other.release()) {}
  OpenFile& operator=(OpenFile&& other) noexcept;
  ~OpenFile() { reset(); }

  operator Slot() const { return slot_; }
  bool is_open() const { return slot_ != Slot::none; }

  Result close() { return close_record_file(release()); }

  /// Closes a file that was only read, or whose fate no longer matters.
  void reset();

 private:
  Slot release() { return std::exchange(slot_, Slot::none); }

  Slot slot_ = Slot::none;
};

}  // namespace korvo
