/*
 * Finds where a commit's files really lie, judges each against its recorded contents, and renames
 * work files into place. Nearly everything rests on following the links of a target's last name by
 * hand, one at a time, so that a missing file, a dangling link and a loop get different answers. A
 * work path is built from the folder where that chain ends, because a rename must stay within one
 * file system. No state is kept between calls: each reads the disk afresh.
 */
#include "platform/files/commit_site.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "platform/files/file.h"

namespace korvo::host {
namespace {

// The added dot makes an empty folder, as of a bare relative name, mean the current one.
bool is_folder(const std::string& folder) {
  struct stat facts {};
  return stat((folder + ".").c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

/// A name that stays in its folder.
bool is_plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

constexpr int kMostLinks = 40;  // As many as the host follows.

/// `path`, a link, becomes the path that it leads to.
Status follow_link(std::string& path) {
  std::array<char, PATH_MAX> link{};
  const ssize_t length = readlink(path.c_str(), link.data(), link.size());
  if (length < 0) return Status::last();
  // readlink cuts a long path short without an error, so a full buffer is taken as a cut one.
  if (length == 0 || static_cast<std::size_t>(length) >= link.size())
    return std::errc::filename_too_long;
  const std::string leads_to(link.data(), static_cast<std::size_t>(length));
  // A relative link counts from the folder of the link itself: /s/a holding d/b leads to /s/d/b.
  path = leads_to.front() == '/' ? leads_to : folder_of(path) + leads_to;
  return {};
}

}  // namespace

Status where_file_lies(const std::string& name, std::string& path) {
  path = name;
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat facts {};
    if (lstat(path.c_str(), &facts) != 0) {
      if (errno != ENOENT) return Status::last();
      // `path` keeps the place that the link leads to, for link_to_nothing and work_path_of to
      // use.
      if (followed > 0) return kLeadsNowhere;
      // Not there: a new file, where its folder is.
      return is_folder(folder_of(path)) ? Status() : std::errc::no_such_file_or_directory;
    }
    if (!S_ISLNK(facts.st_mode)) return {};
    if (Status status = follow_link(path); !status.ok()) return status;
  }
  return std::errc::too_many_symbolic_link_levels;
}

std::string link_to_nothing(const std::string& name) {
  std::string lies;
  const Status status = where_file_lies(name, lies);
  if (status == kLeadsNowhere) {
    // The chain again, up to the link that leads to `lies`.
    std::string link = name;
    std::string next = link;
    // `link` stays one step behind `next`: with a -> b -> c and no c, the walk stops at b and
    // reports "b -> c".
    for (int followed = 0; followed <= kMostLinks && follow_link(next).ok() && next != lies;
         ++followed)
      link = next;
    return link + " -> " + lies;
  }
  if (status != std::errc::no_such_file_or_directory) return {};
  // A folder on the way may be the link that leads nowhere.
  for (std::size_t end = name.find('/', 1); end != std::string::npos;
       end = name.find('/', end + 1)) {
    std::string folder = name.substr(0, end);
    struct stat facts {};
    // lstat looks at the link and stat at what it leads to, so only a link whose end cannot be
    // reached gets past this.
    if (lstat(folder.c_str(), &facts) != 0 || !S_ISLNK(facts.st_mode) ||
        stat(folder.c_str(), &facts) == 0)
      continue;
    std::string leads_to = folder;
    if (follow_link(leads_to).ok()) return folder + " -> " + leads_to;
  }
  return {};
}

Status work_path_of(const CommitEntry& entry, std::string& path) {
  std::string lies;
  if (Status status = where_file_lies(entry.target, lies);
      !status.ok() && (status != kLeadsNowhere || !is_folder(folder_of(lies))))
    return status;
  path = folder_of(lies) + entry.work;
  return {};
}

// Plain names keep a record from reaching out of the folder with a work file such as ../x. Each
// site folder must end in a slash, since folder_of drops whatever follows the last one.
bool is_sites_own(const CommitEntry& entry, const Site& site) {
  const std::string name = name_in_folder(entry.target);
  if (!is_plain_name(entry.work) || !is_plain_name(name) || entry.work == name ||
      !site.names_work_file(entry.work, name))
    return false;
  const std::string where = comparable_path(folder_of(entry.target) + ".");
  return std::ranges::any_of(site.folders, [&](const std::string& site_folder) {
    return comparable_path(folder_of(site_folder) + ".") == where;
  });
}

FileState state_of(const CommitEntry& entry, Status& why) {
  const auto holds_recorded = [&](const std::string& path) {
    Contents found;
    return measure_file(path, found) && found == entry.contents;
  };
  std::string lies;
  if (const Status status = where_file_lies(entry.target, lies); !status.ok()) {
    // Nothing is judged of a file whose link leads to nothing: it may be judged once it does.
    // A folder that is simply not there holds neither the file nor its work file.
    if (status == std::errc::too_many_symbolic_link_levels) return FileState::looped;
    if (status == std::errc::no_such_file_or_directory && link_to_nothing(entry.target).empty())
      return FileState::neither;
    why = status;
    return FileState::unreached;
  }
  // The target is looked at first, so a leftover work file does not make a finished file wait. A
  // file that cannot be measured counts as not holding the contents.
  if (holds_recorded(lies)) return FileState::done;
  if (holds_recorded(folder_of(lies) + entry.work)) return FileState::waiting;
  return FileState::neither;
}

std::vector<std::string> put_in_place(std::span<const Placement> placements, Status& why) {
  std::vector<std::string> not_done;
  std::vector<std::string> places;
  for (const Placement& each : placements) {
    places.push_back(each.lies);
    // A failed rename does not stop the others. An entry without a work file still has its folder
    // synced below.
    if (!each.work.empty() && std::rename(each.work.c_str(), each.lies.c_str()) != 0) {
      why = Status::last();
      not_done.push_back(each.target);
    }
  }
  for (const std::string& folder : folders_of(places)) {
    const Status synced = sync_folder_of(folder);
    if (synced.ok()) continue;
    why = synced;
    // Without the sync a power cut may undo any rename in this folder, so all its targets are
    // reported, each once.
    for (const Placement& each : placements) {
      if (folder_of(each.lies) == folder &&
          std::ranges::find(not_done, each.target) == not_done.end())
        not_done.push_back(each.target);
    }
  }
  return not_done;
}

std::string comparable_path(const std::string& path) {
  std::error_code error;
  const std::filesystem::path found =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? path : found.string();
}

// Without a slash, rfind gives npos, which wraps to 0 when 1 is added: "a" yields an empty folder,
// "/s/a" yields "/s/".
std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::string name_in_folder(std::string_view path) {
  return std::string(path.substr(path.find_last_of("/\\") + 1));
}

std::vector<std::string> folders_of(std::span<const std::string> paths) {
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    std::string folder = folder_of(path);
    if (std::ranges::find(folders, folder) == folders.end()) folders.push_back(std::move(folder));
  }
  return folders;
}

}  // namespace korvo::host
