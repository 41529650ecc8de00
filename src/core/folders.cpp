/*
 * Turns typed folder entries into full paths, tests whether a folder takes a file, and reads
 * companies and applications out of dictionary file names. A typed folder is expanded first, then
 * measured, and only then probed on disk. The company lists share one search, which differs only
 * in its pattern and in the part of the name that is cut out.
 */
#include "core/folders.h"

#include <set>
#include <tuple>

#include "core/process/reporting.h"
#include "platform/files/file.h"
#include "platform/names.h"

namespace korvo {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

/// Takes a variable's name off the front of `rest` and returns its value.
std::string take_variable(std::string_view& rest) {
  // The name runs over letters, digits and underscores, so `$QUSER\X` reads QUSER and leaves `\X`
  // in `rest`. An unset variable gives an empty string.
  std::string name;
  for (; is_letter_or_digit(character_at(rest, 0)) || rest.starts_with('_'); rest.remove_prefix(1))
    name += rest.front();
  return host::environment(name.c_str()).value_or("");
}

/// A folder that cannot be searched is shown, rather than taken for one without companies.
std::vector<std::string> dictionary_name_parts(std::string_view applications,
                                               std::string_view company, size_t start,
                                               size_t length) {
  std::vector<std::string> names;
  if (list_matching_files(user_folder(), format_to_buffer("%s%sDS.DAT", applications, company),
                          names) != Result::ok) {
    show_error(Result::io_error);
    return {};
  }
  // The set drops duplicates and sorts: KVAP01DS.DAT and KVGL01DS.DAT both give company 01, which
  // is listed once.
  std::set<std::string> parts;
  for (const std::string& name : names) {
    // Characters 0 to 3 of a name are the application and 4 to 5 the company, which is why callers
    // ask for (4, 2) or (0, 4).
    if (name.substr(4, 2) != kMasterCompany) parts.insert(name.substr(start, length));
  }
  return {parts.begin(), parts.end()};
}

}  // namespace

std::optional<std::string> expand_path(std::string_view path, PathKind kind) {
  std::string result;
  for (std::string_view rest = path.substr(0, path.find(' ')); !rest.empty();) {
    const char c = rest.front();
    rest.remove_prefix(1);
    if (c == '$') {
      result += take_variable(rest);
    } else if (!is_separator(c)) {
      // In a run of separators only the last one is written, always as a backslash: `A//B/C`
      // becomes `A\B\C`.
      result += c;
    } else if (!is_separator(character_at(rest, 0))) {
      result += '\\';
    }
  }
  // `D` becomes `D:`, while `DATA` becomes `DATA\`. An empty entry stays empty, and one that
  // already ends in a separator is left alone.
  if (kind == PathKind::folder && !result.empty() && !is_separator(result.back()))
    result += result.size() == 1 && is_letter(result[0]) ? ':' : '\\';
  // Measured after variables and the closing character have been added, since those count towards
  // the limit too.
  if (result.size() > kLongestPath) return std::nullopt;
  return result;
}

bool test_directory_writable(std::string_view folder, std::string_view probe_name) {
  host::File probe;
  // The probe is removed again after a successful open, so its name must never be that of a file
  // somebody needs.
  const host::Status status = probe.open(std::string(folder) + std::string(probe_name),
                                         host::Sharing::exclusive, host::Creation::emptied);
  // A probe that another station holds at this moment has proved the same thing.
  return status.ok() ? probe.remove().ok() : status == host::kInUse;
}

std::optional<std::string> usable_folder(std::string_view typed, std::string_view probe_name) {
  auto folder = expand_path(typed, PathKind::folder);
  if (folder && folder->size() <= kLongestFolder && test_directory_writable(*folder, probe_name))
    return folder;
  return std::nullopt;
}

Result list_matching_files(std::string_view folder, std::string_view pattern,
                           std::vector<std::string>& names) {
  const host::Status status = host::find_files(std::string(folder) + std::string(pattern), names);
  // Upper-casing comes before sorting, so the order does not depend on how the names are stored.
  for (std::string& name : names) name = upper_case_string(name);
  std::ranges::sort(names);
  return status.ok() ? Result::ok : Result::io_error;
}

std::vector<std::string> list_matching_files(std::string_view folder, std::string_view pattern) {
  std::vector<std::string> names;
  std::ignore = list_matching_files(folder, pattern, names);  // Then there are none.
  return names;
}

std::vector<std::string> list_companies(std::string_view applications) {
  return dictionary_name_parts(applications, "??", 4, 2);
}

std::vector<std::string> list_company_applications(std::string_view company,
                                                   std::string_view applications) {
  if (company == kMasterCompany) return {};
  return dictionary_name_parts(applications, company, 0, 4);
}

}  // namespace korvo
