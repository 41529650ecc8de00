#include "engines/sort/sort_folder.h"

#include "core/file_names.h"
#include "core/process/leaving.h"
#include "core/process/reporting.h"
#include "core/records/record_file.h"

namespace korvo {
namespace {

Result open_when_free(const FileName& name, OpenFile& file) {
  for (;; short_delay_or_exit()) {
    const Result result = open_record_file(name, OpenMode::shared, file);
    if (result != Result::file_in_use) return result;
  }
}

}  // namespace

Result find_sort_folder(const CompanyId& id, std::string& folder, std::string_view insert_prefix) {
  const auto report = [&](Result result, const FileName& name) {
    return show_error(Location::sort, result, std::string(insert_prefix) + name.name);
  };
  folder.clear();
  OpenFile file;
  if (id.is_master() || open_when_free(file_dictionary_file(id), file) != Result::ok)
    return Result::ok;

  FileHeader header;
  FileRecord work_folder;
  if (auto result = read_file_header(header, file); result != Result::ok) return result;
  if (auto result = read_record(work_folder, header.highest_used, file); result != Result::ok)
    return report(result, file_dictionary_file(id));

  PathRecord path;
  Result result = open_when_free(path_table_file(), file);
  if (result == Result::ok) result = read_record(path, work_folder.path_code, file);
  if (result == Result::ok) folder = path.view();
  return report(result, path_table_file());
}

}  // namespace korvo
