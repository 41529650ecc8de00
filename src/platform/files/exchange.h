#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/files/commit_record.h"
#include "platform/files/file.h"

namespace korvo::host {

/// How a commit of several files is recorded.
struct CommitPlan {
  std::string_view record;   ///< The record's name.
  std::string_view staging;  ///< Where it is written before it gets that name.
  /// Records of commits that could not be finished, which this one makes obsolete: they are
  /// deleted, with their work files, once it has been carried out.
  std::span<const ClearedRecord> clears{};
  const Site* site = nullptr;  ///< Needed where there is something to clear.
  ClosingMessage closing{};    ///< For the program that finishes it, should this process not.
  /// The companies whose files it replaces, which its record keeps every other program off
  /// however much of it is lost.
  std::vector<std::string> companies{};
  std::string program{};  ///< The code of the program that commits, as "UTIL10".
};

/// The files of a commit that may not hold their new contents yet, and the host's answer to the
/// last that failed.
struct NotDone {
  std::vector<std::string> targets;
  Status why;
};

/// Puts a finished work file in the place of its target by one rename. The work file lies beside
/// the file that the target's name leads to, so that a link is kept.
class Exchange {
 public:
  /// `target` holds the file `name` exclusively, or is not open when there is no such file yet.
  Exchange(File& work, const File& target, std::string_view name);

  /// Carries out `exchanges`. On success the new files are on the disk with their targets' group
  /// and permissions, and each work handle is open on its new name.
  ///
  /// Several go through a commit record, as `plan` says. A failure before the record has its name
  /// leaves every target as it was. After that the commit only goes forward: should the disk
  /// refuse a file then, the result is `kUnfinished`, `not_done` names the targets that may not
  /// hold their new contents yet, and the record stays, so that the next program puts them in
  /// place. So it does where the first rename fails and the record cannot be deleted: a work file
  /// is never deleted while a record that names it is there. The work handles are then closed,
  /// and the caller must not delete their files. On any other failure `failed` names the file that
  /// failed.
  static Status commit(std::span<Exchange> exchanges, const CommitPlan& plan, NotDone& not_done,
                       std::string& failed);

 private:
  Status prepare();
  Status commit_alone(std::string& failed);
  static Status commit_recorded(std::span<Exchange> exchanges, const CommitPlan& plan,
                                NotDone& not_done, std::string& failed);
  void finish();

  File* work_;
  const File* target_;
  std::string name_;
  std::string path_;  ///< The target's host path, as the site names it.
  std::string lies_;  ///< Where the file that it names lies.
  std::string work_path_;
};

}  // namespace korvo::host
