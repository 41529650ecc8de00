/*
 * Opens and grows tables whose record 0 is a header that counts the records after it. Both openers
 * run their attempt through one retry loop, so only `file_in_use` is waited out and any other
 * result comes back at once. An append works on the caller's copy of the header and advances it
 * only when both writes have succeeded.
 */
#include "core/dictionary/table_file.h"

#include <limits>

#include "core/process/leaving.h"

namespace korvo {
namespace {

/// Of short delays: about a second.
constexpr int kPatience = 1000;

template <class Attempt>
Result while_in_use(Attempt attempt) {
  for (int tries = 0;; ++tries, short_delay_or_exit()) {
    const Result result = attempt();
    // After the first try come up to 1000 more, with a delay before each; the last `file_in_use`
    // is then returned.
    if (result != Result::file_in_use || tries == kPatience) return result;
  }
}

/// A table that has been created and has no header yet.
bool is_empty(Slot table) {
  int64_t size = 0;
  return record_file_size(size, table) == Result::ok && size == 0;
}

Result take_or_create(const std::string& name, OpenFile& table) {
  const Result result = create_record_file(name, CreateMode::if_missing, table);
  if (result != Result::ok || !is_empty(table)) return result;
  return write_record(FileHeader::empty(0), 0, table);
}

}  // namespace

Result open_briefly_held_file(const std::string& name, OpenMode mode, OpenFile& file) {
  return while_in_use([&] { return open_record_file(name, mode, file); });
}

Result open_or_create_table(const std::string& name, OpenMode mode, OpenFile& table) {
  return while_in_use([&] {
    if (mode == OpenMode::shared) {
      const Result result = open_record_file(name, mode, table);
      // A missing table, or one still of size zero, goes on to be created or given its header
      // below.
      if (result != Result::not_found && (result != Result::ok || !is_empty(table))) return result;
    }
    return take_or_create(name, table);
  });
}

Result append_table_record(ByteView record, FileHeader& header, Slot table) {
  // Record numbers must fit 16 bits: 32766 grows to 32767, which is the last.
  if (header.highest_used < 0 || header.highest_used >= std::numeric_limits<int16_t>::max())
    return Result::file_full;
  const FileHeader grown = FileHeader::full(header.highest_used + 1);
  // The record goes first. If the header write then fails, the old count still stands and the next
  // append reuses the same number.
  if (auto result = write_record(record, grown.highest_used, table); result != Result::ok)
    return result;
  if (auto result = write_record(grown, 0, table); result != Result::ok) return result;
  header = grown;
  return Result::ok;
}

}  // namespace korvo
