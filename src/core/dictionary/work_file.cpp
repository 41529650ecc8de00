/*
 * Finds the console's work file by way of the company's file dictionary, whose last entry gives
 * the path code that the path table turns into a folder. Deleting goes through the same lookup.
 */
#include "core/dictionary/work_file.h"

#include <tuple>

#include "core/dictionary/file_dictionary.h"
#include "core/dictionary/path_table.h"
#include "core/file_names.h"
#include "core/process/reporting.h"

namespace korvo {

Result build_work_file_path(std::string& path) {
  // Until the folder is known, and after any failure, the path is the bare file name.
  path = console_work_file(identity().application).path();

  OpenFile file;
  FileDictionary dictionary;
  Result result = open_file_dictionary(identity(), OpenMode::shared, file, dictionary);
  if (result == Result::ok && dictionary.files.empty()) result = Result::file_not_described;
  if (result != Result::ok)
    return show_error(Location::work_file, result, file_dictionary_file(identity()).name);

  std::string folder;
  result = read_path_table_entry(dictionary.files.back().record.path_code, folder);
  if (result == Result::ok) path = console_work_file(identity().application, folder).path();
  return result;
}

Result delete_work_file() {
  std::string path;
  const Result result = build_work_file_path(path);
  // After a failed lookup the path has no folder, so nothing is deleted.
  if (result == Result::ok) std::ignore = delete_record_file(path);  // There need not be one.
  return result;
}

}  // namespace korvo
