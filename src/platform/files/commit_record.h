// The record of a commit of several files, by which the next program finishes one that a process
// left half done.
//
// A recovery trusts only what it finds on the disk. A file is named as the site names it (relative
// where the site's folders are), so that a moved or copied site is finished where it now lies, and
// it is known by its length and a digest of its contents, since a device number, an inode or a
// path proves nothing once the machine has restarted or the site has been copied.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file.h"

namespace korvo::host {

/// One file of a commit: a finished work file, and the file that it replaces. Both are host paths,
/// in one folder.
struct CommitEntry {
  std::string work;
  std::string target;
  std::int64_t size = 0;     ///< The work file's.
  std::uint64_t digest = 0;  ///< Of the work file's contents.
};

/// Where a recovery may act: on nothing but the site's own files.
struct Site {
  std::vector<std::string> folders;  ///< Host paths of the site's folders.
  /// Whether a file called `work` is how the site names a work file that replaces `target`.
  std::function<bool(std::string_view work, std::string_view target)> names_work_file;
};

/// What a recovery made of a record.
enum class Verdict {
  finished,  ///< Carried out or undone; the record is gone.
  live,      ///< Its process is still at it.
  held,      ///< Its files can be put in place, but the disk or another station keeps them.
  stranded,  ///< Its files are neither all waiting nor all in place: nothing was changed.
  foreign,   ///< It names a file that is not the site's own: nothing was changed.
};

struct Recovery {
  Verdict verdict = Verdict::finished;
  std::vector<CommitEntry> entries;  ///< All that the record names.
  std::vector<std::string> named;    ///< The files that the user must hear of.
};

/// Before the record is complete a commit is undone, by deleting its work files; once it is, the
/// commit is carried out, by renaming each work file over its target.
class CommitRecord {
 public:
  /// Creates the record `name` and holds it alone, with the group and permissions of
  /// `rights_from` where that is open, and writes the entries, not yet complete. `kCommitting`
  /// while another process holds a record of that name, and `file_exists` when one that nobody
  /// holds is there still. `clears` names records in the same folder that this commit makes
  /// obsolete.
  Status begin(std::string_view name, std::span<const CommitEntry> entries,
               std::span<const std::string> clears, const File* rights_from);

  /// Puts the record, complete, and the names in `folders` on the disk.
  Status complete(std::span<const std::string> folders);

  /// Deletes the record once the commit has been carried out or undone.
  Status remove();

  /// Leaves the record on the disk for the next program, which finishes the commit.
  void keep();

 private:
  File file_;
  std::vector<std::uint8_t> bytes_;
};

/// The length and digest of the contents behind `descriptor`, as the host has them.
Status measure_contents(int descriptor, std::int64_t& size, std::uint64_t& digest);

/// Renames the work file over its target. `false` when the disk refuses.
bool put_in_place(const CommitEntry& entry);

/// Puts the targets' folders on the disk. `not_done` gets the entries of a folder that refuses,
/// unless it has them already.
void sync_target_folders(std::span<const CommitEntry> entries, std::vector<CommitEntry>& not_done);

/// Finishes the commit of the record `name` where it can judge it, and says what it found.
Status recover_commit(std::string_view name, const Site& site, Recovery& recovery);

/// The files that the record `name` names, whatever its state; `false` when it names none.
bool read_commit_entries(std::string_view name, std::vector<CommitEntry>& entries);

/// Deletes the records `clears`, which a commit that has been carried out made obsolete, with
/// those of their work files that are still as they left them.
void clear_records(std::span<const std::string> clears, const Site& site);

/// `path` made absolute, with its folders' links followed, for comparing names.
std::string comparable_path(const std::string& path);

/// The folder of `path`, up to its last separator.
std::string folder_of(const std::string& path);

/// The folders of `paths`, each once.
std::vector<std::string> folders_of(std::span<const std::string> paths);

}  // namespace korvo::host
