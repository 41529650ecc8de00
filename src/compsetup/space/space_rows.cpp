/*
 * Adds up the disk space of a company's files, as built and as wanted, and gathers a row for each
 * master. The sizes come from the file dictionary alone; a data file is opened only to learn how
 * full it is. The first file that cannot be opened ends the work, and its number goes back with
 * the result.
 */
#include "compsetup/space/space_rows.h"

#include "core/dictionary/path_table.h"
#include "core/file_names.h"

namespace korvo {
namespace {

/// Files whose header does not tell how full they are.
struct UncountedFiles {
  std::string_view application;
  // Places that a row leaves out are 0.
  std::array<int, 7> files;
  int all_above = kHighestDataFile;
};

constexpr UncountedFiles kUncountedFiles[] = {
    {"KVPR", {5, 6, 7}},
    {"KVCP", {5, 6, 7}},
    {"KVAR", {9, 11, 12, 13, 14, 18, 20}},
    {.application = "KVIN", .files = {2, 11}, .all_above = 12},
    {"KVPO", {2, 6}},
    {"KVPS", {4, 6, 9}},
    {"KVBL", {5}},
    {"KVBR", {1}},
    {"KVCI", {5, 6}},
    {"KVQS", {6, 10, 13}},
    {"KVQO", {1}},
    {"KVGL", {7}},
};

// A file that has not been built has no usage to show. For KVIN the table leaves out 2, 11 and
// everything from 13 up, but not 12.
bool shows_usage(std::string_view application, const FileRecord& file) {
  const auto lists_it = [&](const UncountedFiles& row) {
    return row.application == application &&
           (file.file > row.all_above || std::ranges::count(row.files, file.file) != 0);
  };
  return file.records_built != 0 && std::ranges::none_of(kUncountedFiles, lists_it);
}

/// A file that opens but has no header to read merely goes without its usage.
Result read_file_usage(const CompanyId& id, DiskSpaceRow& row) {
  std::string folder;
  OpenFile file;
  Result result = read_path_table_entry(row.file.path_code, folder);
  if (result == Result::ok)
    result = open_record_file(data_file(id, row.file.file, folder), OpenMode::shared, file);
  // With 500 records in total and 120 used, the row shows 120 in use and 380 available.
  if (FileHeader header; result == Result::ok && read_record(header, 0, file) == Result::ok)
    row.usage = {header.total_used, int64_t{header.total_records} - header.total_used};
  return result;
}

}  // namespace

DiskSpaceOutcome measure_disk_space(const CompanyId& id, const FileDictionary& dictionary,
                                    DiskSpace& space) {
  // The caller passes the same object for one company after another, so old rows and totals must
  // go.
  space = {};
  for (const FileDescription& file : dictionary.files) {
    if (file.number() == kWorkFolderFile) continue;
    DiskSpaceRow row{file.record};
    // Added before the test for a master, so that key files count in the totals without a row. For
    // 100 built records of 64 bytes this adds 102 times 64, or 6528.
    space.old_total += row.old_space();
    space.new_total += row.new_space();
    if (!file.record.is_master()) continue;

    if (shows_usage(id.application, file.record)) {
      if (auto result = read_file_usage(id, row); result != Result::ok)
        return {result, file.number()};
    }
    space.masters.push_back(row);
  }
  return {};
}

}  // namespace korvo
