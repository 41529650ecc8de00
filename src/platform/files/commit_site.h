// Judging the files of a commit against what is on the disk now, and against the site.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/commit_format.h"

namespace korvo::host {

/// Where a recovery may act: on nothing but the site's own files.
struct Site {
  std::vector<std::string> folders;  ///< Host paths of the site's folders.
  /// Whether a file called `work` is how the site names a work file that replaces `target`.
  std::function<bool(std::string_view work, std::string_view target)> names_work_file;
  /// Whether `name`, in the folder of the record that clears it, is a record's name.
  std::function<bool(std::string_view name)> names_record;
};

/// Where the file that `name` (a host path) names lies: its last name followed through links, so
/// that a file is replaced where it lies and the link is kept. The file need not be there, but
/// its folder must: `no_such_file_or_directory` otherwise, as for a link to a disk that is not
/// mounted.
Status where_file_lies(const std::string& name, std::string& path);

/// The host path of an entry's work file, beside the file that its target leads to now.
Status work_path_of(const CommitEntry& entry, std::string& path);

/// A file of the site's: its target in one of the site's folders, and its work file with a work
/// file's name for it.
bool is_sites_own(const CommitEntry& entry, const Site& site);

/// Where a commit's file stands now.
enum class FileState {
  done,       ///< Its target holds the recorded contents, whatever bears the work file's name.
  waiting,    ///< Its work file is there, with the recorded contents.
  neither,    ///< It cannot be judged.
  unreached,  ///< Its target's link leads nowhere now: it may be judged once it does.
};

FileState state_of(const CommitEntry& entry);

/// `path` made absolute, with every link followed as far as it leads, for comparing names.
std::string comparable_path(const std::string& path);

/// The folder of `path`, up to its last separator.
std::string folder_of(const std::string& path);

/// The name of `path` within its folder.
std::string name_in_folder(const std::string& path);

/// The folders of `paths`, each once.
std::vector<std::string> folders_of(std::span<const std::string> paths);

}  // namespace korvo::host
