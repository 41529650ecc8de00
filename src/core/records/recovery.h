// Commits of several files that a process left half done: finishing them, and keeping everybody
// off the files of one that cannot be finished.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "platform/files/commit_record.h"

namespace korvo {

/// Finishes each commit at the site that a process which has ended left half done, and tells of
/// any that waits: one whose files the disk or another station keeps from being put in place,
/// one that cannot be judged, and one that names files that are not the site's own. A commit
/// whose process still runs is left alone.
Result finish_interrupted_commits();

/// The refusal, if any, for opening or making `name`: a commit that is waiting still needs it.
/// Commits that can be finished are finished first.
Result refuse_if_awaited(const std::string& name);

/// While one lives, this process may open the files of a commit that was cut short and cannot be
/// finished, which every other program is refused, because what it commits is to replace them. A
/// commit made meanwhile that replaces every file of such a commit clears that commit's record.
class ReplacingStrandedCommits {
 public:
  ReplacingStrandedCommits();
  ~ReplacingStrandedCommits();
  ReplacingStrandedCommits(const ReplacingStrandedCommits&) = delete;
  ReplacingStrandedCommits& operator=(const ReplacingStrandedCommits&) = delete;

  /// Whether one lives.
  static bool active();
};

/// The site's folders and work-file names, as a recovery must know them.
host::Site current_site();

/// The records of waiting commits that a commit of `targets` (host paths) makes obsolete.
std::vector<std::string> records_cleared_by(const std::vector<std::string>& targets);

/// The files' names for a message: without their folders, and as many as its line holds.
std::string list_of_files(std::span<const std::string> paths);

/// Why this station's own record is in the way of a new commit.
Result own_record_refusal();

}  // namespace korvo
