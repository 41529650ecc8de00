#include "platform/names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <list>
#include <optional>
#include <unordered_map>

#include "platform/files/file.h"
#include "platform/system.h"

namespace korvo::host {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparators = "\\/";

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string upper(std::string_view text) { return upper_case(text); }

bool has_drive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

/// The entries of `folder` (empty for the current one) that `wanted` accepts, in name order. A
/// folder that cannot be read to its end sets `error`.
template <class Predicate>
std::vector<std::string> entries_of(const std::string& folder, Predicate wanted,
                                    std::error_code& error) {
  std::vector<std::string> names;
  for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
       !error && entry != end; entry.increment(error)) {
    if (std::string name = entry->path().filename(); wanted(name)) names.push_back(std::move(name));
  }
  std::ranges::sort(names);
  return names;
}

template <class Predicate>
std::vector<std::string> entries_of(const std::string& folder, Predicate wanted) {
  std::error_code ignored;  // What could be read is all that a spelling can be chosen from.
  return entries_of(folder, wanted, ignored);
}

/// The names in a few folders, by their upper case, so that a name that is not there does not cost
/// a listing of its folder each time. A listing stands while the folder's device, inode and times
/// are as they were; the change time also catches a modification time that was set back.
class FolderNames {
 public:
  /// The first spelling, in name order, of a name in `folder` whose upper case is `capitals`.
  std::optional<std::string> find(const std::string& folder, const std::string& capitals) {
    struct stat facts {};
    if (stat(folder.empty() ? "." : folder.c_str(), &facts) != 0) return std::nullopt;
    auto listing =
        std::ranges::find_if(listings_, [&](const Listing& each) { return each.describes(facts); });
    if (listing != listings_.end()) {
      listings_.splice(listings_.begin(), listings_, listing);
    } else {
      Listing read = list(folder, facts);
      if (!read.is_lasting) return read.spelling_of(capitals);
      listings_.push_front(std::move(read));
      if (listings_.size() > kFolders) listings_.pop_back();
    }
    return listings_.front().spelling_of(capitals);
  }

 private:
  static constexpr size_t kFolders = 4;

  struct Listing {
    bool describes(const struct stat& facts) const {
      return facts.st_dev == device && facts.st_ino == inode && same(facts.st_mtim, modified) &&
             same(facts.st_ctim, changed);
    }

    std::optional<std::string> spelling_of(const std::string& capitals) const {
      const auto found = spellings.find(capitals);
      if (found == spellings.end()) return std::nullopt;
      return found->second;
    }

    static bool same(const timespec& one, const timespec& other) {
      return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
    }

    dev_t device;
    ino_t inode;
    timespec modified;
    timespec changed;
    std::unordered_map<std::string, std::string> spellings;
    bool is_lasting = false;  ///< Read whole, and begun long enough after the folder changed.
  };

  static Listing list(const std::string& folder, const struct stat& facts) {
    // Every change of a folder, to its names or to its times, gives it a new change time, but one
    // within the same tick of the file system's clock may give it the same. Judged before the
    // names are read, since one may come while they are.
    const bool is_settled = !is_recent(facts.st_ctim);
    Listing listing{facts.st_dev, facts.st_ino, facts.st_mtim, facts.st_ctim, {}};
    const auto every_name = [](const std::string&) { return true; };
    std::error_code error;
    for (std::string& name : entries_of(folder, every_name, error))
      listing.spellings.emplace(upper(name), std::move(name));
    listing.is_lasting = !error && is_settled;
    return listing;
  }

  std::list<Listing> listings_;  ///< The one used last comes first.
};

std::string spelling_in(const std::string& folder, std::string_view component, Naming naming) {
  const auto exists = [&](std::string_view name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(folder + std::string(name), error));
  };
  // Afresh each time: a file that the system names is always so spelled.
  if (exists(component)) return std::string(component);
  std::string capitals = upper(component);
  if (exists(capitals)) return capitals;
  static FolderNames folder_names;
  if (auto spelling = folder_names.find(folder, capitals)) return *std::move(spelling);
  return naming == Naming::user ? std::string(component) : capitals;
}

}  // namespace

std::optional<FolderStamp> settled_stamp_of(const std::string& folder) {
  struct stat facts {};
  if (stat((folder.empty() ? std::string(".") : folder).c_str(), &facts) != 0 ||
      is_recent(facts.st_ctim))
    return std::nullopt;
  return FolderStamp{.device = facts.st_dev,
                     .inode = facts.st_ino,
                     .seconds = facts.st_ctim.tv_sec,
                     .nanoseconds = facts.st_ctim.tv_nsec};
}

std::string upper_case(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upper(c);
  return result;
}

Status resolve_name(std::string_view name, std::string& path, Naming naming) {
  path.clear();
  if (name.find('\0') != std::string_view::npos) return std::errc::no_such_file_or_directory;
  if (has_drive(name)) {
    const auto folder = environment((std::string("DRIVE_") + upper(name[0])).c_str());
    if (!folder || folder->empty()) return kBadDrive;
    path = *folder + '/';
    name.remove_prefix(2);
  } else if (name.find_first_of(kSeparators) == 0) {
    path = "/";
  }

  while (!name.empty()) {
    const std::size_t end = std::min(name.find_first_of(kSeparators), name.size());
    if (end > 0) {
      // A folder that does not exist is not created, so only the last name's naming matters.
      path += spelling_in(path, name.substr(0, end), naming);
      if (end < name.size()) path += '/';
    }
    name.remove_prefix(std::min(end + 1, name.size()));
  }
  return {};
}

Status resolve_absolute_name(std::string_view name, std::string& path) {
  if (Status status = resolve_name(name, path); !status.ok()) return status;
  std::error_code error;
  path = fs::absolute(path, error);
  return error ? Status(static_cast<std::errc>(error.value())) : Status();
}

Status make_folder(std::string_view name) {
  while (name.size() > 1 && kSeparators.find(name.back()) != std::string_view::npos)
    name.remove_suffix(1);
  std::string path;
  if (Status status = resolve_name(name, path, Naming::user); !status.ok()) return status;
  const std::string above = fs::path(path).parent_path().empty()
                                ? std::string(".")
                                : fs::path(path).parent_path().string();
  struct stat facts {};
  if (stat(above.c_str(), &facts) != 0) return Status::last();
  constexpr mode_t kPermissions = 07777;
  if (mkdir(path.c_str(), facts.st_mode & kPermissions) != 0) return Status::last();
  // Stations may be different users, who share the company's folders through their group.
  if (chmod(path.c_str(), facts.st_mode & kPermissions) != 0 ||
      (chown(path.c_str(), static_cast<uid_t>(-1), facts.st_gid) != 0 && errno != EPERM)) {
    return Status::last();
  }
  return sync_folder_of(path);
}

bool matches_pattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    return matches_pattern(name, pattern.substr(1)) ||
           (!name.empty() && matches_pattern(name.substr(1), pattern));
  }
  return !name.empty() && (pattern.front() == '?' || upper(pattern[0]) == upper(name[0])) &&
         matches_pattern(name.substr(1), pattern.substr(1));
}

Status find_files(std::string_view pattern, std::vector<std::string>& names) {
  names.clear();
  const std::size_t start = pattern.find_last_of("\\/:") + 1;
  std::string folder;
  if (Status status = resolve_name(pattern.substr(0, start), folder); !status.ok()) return status;
  std::error_code error;
  names = entries_of(
      folder,
      [&](const std::string& name) {
        std::error_code ignored;
        return matches_pattern(name, pattern.substr(start)) &&
               fs::is_regular_file(folder + name, ignored);
      },
      error);
  return error ? Status(static_cast<std::errc>(error.value())) : Status();
}

std::vector<std::string> find_files(std::string_view pattern) {
  std::vector<std::string> names;
  std::ignore = find_files(pattern, names);  // A folder that cannot be searched holds no files.
  return names;
}

}  // namespace korvo::host
