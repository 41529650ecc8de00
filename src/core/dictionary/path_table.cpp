/*
 * Translates between folders and the short codes that stand for them in file records. A code is
 * the number of the folder's record in the table, starting at 1, and 0 means that there is none.
 * Looking up a code reads one record; asking for a folder's code searches the table shared, and
 * again exclusively to append when it is missing.
 */
#include "core/dictionary/path_table.h"

#include <limits>

#include "core/dictionary/table_file.h"
#include "core/file_names.h"
#include "core/process/reporting.h"

namespace korvo {
namespace {

// An `int`, so that it compares with record numbers without being narrowed.
constexpr int kHighestPathCode = std::numeric_limits<PathCode>::max();

// Success is passed in here too. A full table has its own text and does not go through
// `show_error`, so the flag against a second message is tested and set by hand.
void report_path_table_error(Result result) {
  if (result != Result::file_full) {
    show_error(Location::path_table, result, path_table_file().name);
  } else if (!common().message_shown) {
    reporter().show_line_and_wait("Path Table Full\a");
    common().message_shown = true;
  }
}

Result open_path_table(OpenMode mode, OpenFile& table, FileHeader& header) {
  const Result result = open_or_create_table(path_table_file(), mode, table);
  return result == Result::ok ? read_record(header, 0, table) : result;
}

/// Leaves `code` 0 when the folder is not listed and the table is only shared.
Result find_or_append(std::string_view folder, OpenMode mode, PathCode& code) {
  OpenFile table;
  FileHeader header;
  if (auto result = open_path_table(mode, table, header); result != Result::ok) return result;

  // The search stops at the highest code, so the cast below loses nothing.
  for (int number = 1; number <= std::min<int>(header.highest_used, kHighestPathCode); ++number) {
    PathRecord entry;
    if (auto result = read_record(entry, number, table); result != Result::ok) return result;
    if (entry == folder) {
      code = static_cast<PathCode>(number);
      return Result::ok;
    }
  }
  // Tested before the mode, so that a full table is found out by the shared search, without an
  // exclusive hold.
  if (header.highest_used >= kHighestPathCode) return Result::file_full;
  if (mode == OpenMode::shared) return Result::ok;

  const PathRecord entry(folder);
  Result result = append_table_record(bytes_of(entry), header, table);
  if (result == Result::ok) result = sync_record_file(table);  // Dictionaries will rely on it.
  // After appending, `highest_used` is the new record's number. `code` is set after the sync, so a
  // folder that may not be on the disk gets none.
  if (result == Result::ok) code = static_cast<PathCode>(header.highest_used);
  return result;
}

Result read_entry(PathCode code, std::string& folder) {
  OpenFile table;
  FileHeader header;
  if (auto result = open_path_table(OpenMode::shared, table, header); result != Result::ok)
    return result;
  // With 12 folders listed, codes 1 to 12 are good. `folder` is left alone on failure.
  if (code == 0 || code > header.highest_used) return kNoSuchPath;
  PathRecord entry;
  const Result result = read_record(entry, code, table);
  if (result == Result::ok) folder = entry.view();
  return result;
}

}  // namespace

Result read_path_table_entry(PathCode code, std::string& folder) {
  const Result result = read_entry(code, folder);
  // A code without an entry is returned without a message, for the caller to report.
  if (result != kNoSuchPath) report_path_table_error(result);
  return result;
}

PathCode get_path_code(std::string_view folder) {
  PathCode code = 0;
  // A folder longer than a record can hold is refused before the table is opened.
  Result result = folder.size() <= PathRecord::kCapacity
                      ? find_or_append(folder, OpenMode::shared, code)
                      : Result::bad_path;
  // The search is made again: another station may have added the folder in the meantime.
  if (result == Result::ok && code == 0) result = find_or_append(folder, OpenMode::exclusive, code);
  // After a failure the caller sees just the code 0, so the reason has to be shown here.
  report_path_table_error(result);
  return code;
}

}  // namespace korvo
