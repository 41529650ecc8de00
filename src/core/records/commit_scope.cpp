/*
 * Works out which files a waiting commit may lay claim to, and answers for a path whether it is
 * one of them. scope_of gathers companies and work folders from the commit's head and entries, and
 * where the head is lost, from the site's folders and the work files found there. may_name then
 * tests paths against that scope, and companies_for_message puts it into words. Folders are
 * compared as text, so they pass through comparable_folder before they are stored or looked up.
 */
#include "core/records/commit_scope.h"

#include <algorithm>

#include "core/base/text.h"
#include "core/file_names.h"
#include "platform/names.h"

namespace korvo {
namespace {

template <class Range, class Value>
bool holds(const Range& range, const Value& value) {
  return std::ranges::find(range, value) != std::ranges::end(range);
}

template <class Value>
void add_once(std::vector<Value>& to, Value value) {
  if (!holds(to, value)) to.push_back(std::move(value));
}

// Takes a file's path as well as a folder's that ends in its separator, and gives both the same
// form.
std::string comparable_folder(const std::string& folder) {
  return host::comparable_path(host::folder_of(folder) + ".");
}

/// Every folder where a company's files lie: the site's, and those that their links lead to.
std::vector<std::string> company_folders(const host::Site& site) {
  std::vector<std::string> folders;
  for (const std::string& folder : site.folders) {
    add_once(folders, comparable_folder(folder));
    // A company's file may be a link, so the folder where it really lies counts too. Names without
    // a company, and files that cannot be followed, add nothing.
    for (const std::string& name : host::find_files(folder + "*")) {
      std::string lies;
      if (company_of_file_name(name).empty() || !host::where_file_lies(folder + name, lies).ok())
        continue;
      add_once(folders, comparable_folder(lies));
    }
  }
  return folders;
}

/// The companies whose work files wait in `folders`, as their names tell: a shrink's work file
/// may be any company's of its folder.
std::vector<std::string> companies_waiting(const std::vector<std::string>& folders,
                                           const std::vector<std::string>& others_await) {
  std::vector<std::string> companies;
  for (const std::string& folder : folders) {
    const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
    const std::vector<std::string> names = host::find_files(prefix + "*");
    for (const std::string& name : names) {
      // The names in `others_await` are whole comparable paths, so the folder's prefix must be put
      // back before the lookup.
      if (!is_commit_work_file_name(name) ||
          holds(others_await, host::comparable_path(prefix + name)))
        continue;
      if (std::string company = company_of_work_file(name); !company.empty()) {
        add_once(companies, std::move(company));
        continue;
      }
      // This work file's name tells no company, so each company with a file in the same folder is
      // taken: with files of A and B beside it, both are listed.
      for (const std::string& other : names) {
        if (std::string company = company_of_file_name(other); !company.empty())
          add_once(companies, std::move(company));
      }
    }
  }
  std::ranges::sort(companies);
  return companies;
}

}  // namespace

bool is_guarded_by_scope(const host::Recovery& found) {
  return !found.is_read_whole() || (found.head && found.head->overruled);
}

CommitScope scope_of(const host::Recovery& found, const host::Site& site,
                     const std::vector<std::string>& others_await) {
  CommitScope scope;
  // Stays true when the head is lost, so that the whole site is searched.
  bool every_folder = true;
  if (found.head) {
    scope.companies = found.head->companies;
    every_folder = found.head->every_folder;
    for (const std::string& folder : found.head->folders)
      add_once(scope.work_folders, comparable_folder(folder));
  }
  // Used only where the head is lost; otherwise the head's own list stands.
  std::vector<std::string> read_companies;
  for (const host::CommitEntry& entry : found.entries) {
    if (std::string company = company_of_file_name(host::name_in_folder(entry.target));
        !company.empty())
      add_once(read_companies, std::move(company));
    std::string work;
    if (host::work_path_of(entry, work).ok()) add_once(scope.work_folders, comparable_folder(work));
  }
  if (every_folder) {
    for (std::string& folder : company_folders(site))
      add_once(scope.work_folders, std::move(folder));
  }
  if (!found.head) {
    scope.every_company = true;
    // The work folders must be complete by now, because this searches them. The companies read
    // from entries are appended behind a sorted list, hence the second sort.
    scope.companies = companies_waiting(scope.work_folders, others_await);
    for (std::string& company : read_companies) add_once(scope.companies, std::move(company));
    std::ranges::sort(scope.companies);
  }
  return scope;
}

bool may_name(const CommitScope& scope, const std::string& path) {
  const std::string name = host::name_in_folder(path);
  const std::string company = company_of_work_file(name);
  if (is_commit_work_file_name(name)) {
    // A replacement is its own company's; a shrink's work file may be any company's.
    return holds(scope.work_folders, comparable_folder(path)) &&
           (company.empty() || scope.every_company || holds(scope.companies, company));
  }
  // A data file is judged by its company alone, in whatever folder it lies. A name without a
  // company is never claimed, even when every company may be.
  return !company.empty() && (scope.every_company || holds(scope.companies, company));
}

std::string companies_for_message(const CommitScope& scope) {
  std::string text;
  for (const std::string& company : scope.companies) text += (text.empty() ? "" : ", ") + company;
  if (!scope.every_company) return text.empty() ? "It names no company's files" : "Of " + text;
  if (text.empty()) return "Its companies are unknown, and no work file waits";
  return "Its companies are unknown; work files wait for " + text;
}

}  // namespace korvo
