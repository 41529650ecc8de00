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
  /// The company ("KVAR01") whose file or work file `name` is, without a folder; empty for none.
  std::function<std::string(std::string_view name)> company_of;
  /// The name under which the record `name`, without a folder, is written before it has its own.
  std::function<std::string(std::string_view name)> staging_of;
};

/// Where the file that `name` (a host path) names lies: its last name followed through every link
/// of a chain, so that a file is replaced where it lies and the link is kept. A name that is not
/// there is a new file, whose folder must be there (`no_such_file_or_directory` otherwise); a link
/// that leads to nothing is `kLeadsNowhere`, with `path` where it leads, since nothing may be made
/// in its place: it may lead to a disk that is not mounted.
Status where_file_lies(const std::string& name, std::string& path);

/// For a message: the link of the chain from `name` that leads to nothing, and where it leads, as
/// "LINK -> WHERE"; empty where every link leads to something.
std::string link_to_nothing(const std::string& name);

/// The host path of an entry's work file, beside the file that its target leads to now, or would
/// lead to where a link leads to nothing in a folder that is there.
Status work_path_of(const CommitEntry& entry, std::string& path);

/// A file of the site's: its target in one of the site's folders, and its work file with a work
/// file's name for it.
bool is_sites_own(const CommitEntry& entry, const Site& site);

/// Where a commit's file stands now.
enum class FileState {
  done,       ///< Its target holds the recorded contents, whatever bears the work file's name.
  waiting,    ///< Its work file is there, with the recorded contents.
  neither,    ///< It cannot be judged.
  unreached,  ///< Its target's link leads nowhere now, or the host cannot reach it: it may be
              ///< judged once it can.
  looped,     ///< A link of its target's chain leads round in a loop.
};

/// `why` gets the host's answer where the file is unreached for another reason than a link.
FileState state_of(const CommitEntry& entry, Status& why);

/// A file to be put in place: the file that `target` leads to, at `lies`, takes the work file at
/// `work` by a rename, or is in place already where `work` is empty.
struct Placement {
  std::string target;
  std::string work;
  std::string lies;
};

/// Renames each work file over the file that it replaces, then puts the names in the targets'
/// folders on the disk. The targets that may not hold their new contents yet are returned: those
/// whose rename failed, and those in a folder whose sync failed; `why` gets the host's answer to
/// the last that failed.
std::vector<std::string> put_in_place(std::span<const Placement> placements, Status& why);

/// `path` made absolute, with every link followed as far as it leads, for comparing names.
std::string comparable_path(const std::string& path);

/// The folder of `path`, up to its last separator.
std::string folder_of(const std::string& path);

/// The name of `path` within its folder. Either separator ends a folder, as the system spells
/// names.
std::string name_in_folder(std::string_view path);

/// The folders of `paths`, each once.
std::vector<std::string> folders_of(std::span<const std::string> paths);

}  // namespace korvo::host
