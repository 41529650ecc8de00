// Commits of several files that a process left half done: finishing them, and keeping everybody
// off the files of one that cannot be finished.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/file_names.h"
#include "core/process/reporting.h"
#include "platform/files/commit_record.h"
#include "platform/files/commit_site.h"

namespace korvo {

/// Whether the user hears of commits that wait. A commit of one company must not hold up the
/// work of another, so only the main menu's start tells of them all; any other program hears of
/// one where it would use its files.
enum class Telling { quiet, tell };

/// Finishes each commit at the site that a process which has ended left half done, and with
/// `Telling::tell` tells of any that waits: one whose files the disk or another station keeps
/// from being put in place, or a link that leads nowhere, one that cannot be judged, one that
/// names files that are not the site's own, and a record that this station may not take or cannot
/// read. A commit whose process still runs is left alone. Whatever the telling, a program that
/// finishes a commit says what the commit's own program would have said at its end, once a station
/// is loaded to say it on.
Result finish_interrupted_commits(Telling telling = Telling::quiet);

/// Says what the programs of the commits that this process finished would have said at their end,
/// which it would otherwise say once a program has started on a station: before the process hands
/// over to another executable, which cannot. Without a station, each is told on a line of its own.
void tell_closings_before_leaving();

/// How a file is to be used.
enum class Use {
  reading,  ///< Only read: allowed while a commit of it cannot be judged, so that it can be kept.
  writing,
};

/// Finishes the commits that can be finished, then gives the refusal, if any, for opening,
/// making or deleting `name`: a commit that waits still needs it. A record that cannot be read
/// whole may name more than can be read of it, so it keeps writers off every file of the companies
/// that its head names (of every company where that is lost) and off every work file's name in the
/// folders that it names (wherever any company's files lie, where that is lost). A refusal whose
/// message names the record, or a file other than `name`, has been shown.
Result finish_commits_then_check(const std::string& name, Use use);

/// While one lives, this process may write the files of a commit that was cut short and cannot
/// be finished, which every other program is refused, because what it commits is to replace them.
/// A commit made meanwhile that puts back every company of such a commit clears that commit's
/// record; one that puts back some of them cuts it down to the others. A company is put back by a
/// commit that replaces every file of it that the record names, and, where the record cannot be
/// read whole, only by one that `puts_back_whole`.
class ReplacingStrandedCommits {
 public:
  ReplacingStrandedCommits();
  /// Only over the commits of the running program whose records can be read whole and name no
  /// file of another company than `company` ("KVAR01"): for a program that takes up again a change
  /// of its own to one company's files that was cut short, and that could not tell what a damaged
  /// record no longer says, nor what another program's change made of the files.
  explicit ReplacingStrandedCommits(const std::string& company);
  ~ReplacingStrandedCommits();
  ReplacingStrandedCommits(const ReplacingStrandedCommits&) = delete;
  ReplacingStrandedCommits& operator=(const ReplacingStrandedCommits&) = delete;

  /// Whether one lives.
  static bool active();

  /// Says that the commits made meanwhile put back every file of `company` ("KVAR01").
  static void puts_back_whole(const std::string& company);
};

/// Whether a commit that was cut short, and that the living `ReplacingStrandedCommits` may replace,
/// has put its new contents in `name` already, as their digest shows: a program that takes such a
/// change up again must take that file as it is.
bool holds_new_contents_already(const std::string& name);

/// What a commit that was cut short, and that the living `ReplacingStrandedCommits` may replace,
/// recorded of the file that it meant to put in place of `name`: a program that takes such a
/// change up again may check that it makes the file what the change would have.
std::optional<host::Contents> recorded_contents_of(const std::string& name);

/// The site's folders and the names of its work files and records, as a recovery must know them.
host::Site current_site();

/// As the last check found them, the records of commits that cannot be finished and that a commit
/// of `targets` (names of the files it replaces) makes obsolete, each as it was then.
std::vector<host::ClearedRecord> records_to_clear(const std::vector<std::string>& targets);

/// The files' names for a message, after `before`: without their folders, and as many as its line
/// holds.
std::string list_of_files(std::span<const std::string> paths, std::string_view before = {});

/// The code of the running program, as "UTIL10", as a commit's record names it.
std::string running_program_code();

/// The host path of a commit's record.
std::string record_path(const FileName& record);

/// Why this station's own records are in the way of a new commit.
Result own_record_refusal();

}  // namespace korvo
