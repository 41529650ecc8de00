#include "core/records/recovery.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

#include "core/base/text.h"
#include "core/file_names.h"
#include "core/layouts/dictionary.h"
#include "core/layouts/system_files.h"
#include "core/process/reporting.h"
#include "core/records/record_file.h"
#include "platform/files/commit_record.h"
#include "platform/files/file.h"

namespace korvo {
namespace {

/// A commit that its process left, or that another process is at, as the last check found it.
struct Waiting {
  std::string record;  ///< A host path.
  host::Recovery found;
  std::vector<std::string> targets{};       ///< Comparable.
  std::vector<std::string> target_names{};  ///< Upper case, without their folders.
  std::vector<std::string> awaited{};  ///< Comparable work files whose contents it still needs.
  /// For a record that cannot be read whole: the companies that it names ("KVAP01"), none where
  /// it names none, and the comparable folders in which its work files may lie.
  std::vector<std::string> companies{};
  std::vector<std::string> work_folders{};
};

std::vector<Waiting> waiting_commits;

/// What the programs of commits that this process finished would have said at their end, until a
/// station is loaded to say it on.
std::vector<host::ClosingMessage> untold_closings;

/// While a recovery reads the site's own files, which no commit can wait for.
bool is_recovering = false;

int stranded_replacers = 0;

/// The records that could not be judged when the scope began, whose files it may replace. One
/// that could be finished is never overruled: its new contents would be lost.
std::vector<std::string> overruled_records;

class Recovering {
 public:
  Recovering() : was_(std::exchange(is_recovering, true)) {}
  ~Recovering() { is_recovering = was_; }
  Recovering(const Recovering&) = delete;
  Recovering& operator=(const Recovering&) = delete;

 private:
  bool was_;
};

std::string comparable_name(const std::string& name) {
  std::string path;
  if (!host::resolve_name(name, path).ok()) path = name;
  return host::comparable_path(path);
}

/// The host path of a folder as the site names it, up to its closing separator. The folder's own
/// name is looked up, never a name in it, which could mean listing it.
std::string host_folder(const std::string& folder) {
  std::string path;
  if (!host::resolve_name(folder, path).ok()) return folder;
  return path.empty() || path.back() == '/' ? path : path + '/';
}

bool same_name(std::string_view one, std::string_view other) {
  return upper_case_string(one) == upper_case_string(other);
}

template <class Range, class Value>
bool holds(const Range& range, const Value& value) {
  return std::ranges::find(range, value) != std::ranges::end(range);
}

/// The names that the system gives the work files of a commit of several files.
bool names_work_file(std::string_view work, std::string_view target) {
  return same_name(work, replacement_name(target)) ||
         same_name(work, shrink_work_file(0, "").name) ||
         same_name(work, shrink_work_file(1, "").name);
}

std::vector<std::string> path_table_folders() {
  std::vector<std::string> folders;
  OpenFile table;
  FileHeader header;
  if (open_record_file(path_table_file(), OpenMode::shared, table) != Result::ok ||
      read_record(header, 0, table) != Result::ok)
    return folders;
  constexpr int kHighestCode = std::numeric_limits<PathCode>::max();
  for (int number = 1; number <= std::min<int>(header.highest_used, kHighestCode); ++number) {
    PathRecord entry;
    if (read_record(entry, number, table) != Result::ok) break;
    folders.emplace_back(entry.view());
  }
  return folders;
}

/// Records and staging files in the system folder whose names are not spelled as the system
/// spells them: copied through a disk or a tool that changed their case, or left by an earlier
/// release. No program makes such a name, so one listing of the folder in a process finds them.
struct OtherSpellings {
  std::vector<std::string> records;                          ///< Host paths.
  std::vector<std::pair<std::string, std::string>> staging;  ///< Each with its record's path.
};

const OtherSpellings& other_spellings(const std::string& folder) {
  static std::optional<std::pair<std::string, OtherSpellings>> listed;
  if (listed && listed->first == folder) return listed->second;
  OtherSpellings found;
  const auto is_probed = [](const std::string& name, const auto& extensions) {
    return name == upper_case_string(name) &&
           std::ranges::any_of(extensions, [&](std::string_view extension) {
             return name.ends_with("." + std::string(extension));
           });
  };
  for (const std::string& name : host::find_files(folder + std::string(kCommitFilePattern))) {
    std::string record;
    if (is_commit_record_name(name) && !is_probed(name, kCommitRecordExtensions)) {
      found.records.push_back(folder + name);
    } else if (is_commit_staging_name(name, record) && !is_probed(name, kCommitStagingExtensions)) {
      found.staging.emplace_back(folder + name, folder + record);
    }
  }
  listed.emplace(folder, std::move(found));
  return listed->second;
}

/// The records that are there. Their names are fixed, so a probe of each finds them at the cost
/// of a few lookups, whatever else the system folder holds, and misses none that another station
/// has just made.
std::vector<std::string> present_records() {
  std::vector<std::string> present;
  const std::string folder = host_folder(user_folder());
  for (size_t which = 0; which < kCommitRecordExtensions.size(); ++which) {
    for (int console = 0; console < kConsoleCount; ++console) {
      const std::string record = folder + commit_record_file(console, which).name;
      if (host::is_there(record)) present.push_back(record);
    }
  }
  for (const std::string& record : other_spellings(folder).records) {
    if (host::is_there(record)) present.push_back(record);
  }
  return present;
}

/// Drops what the commits whose process ended before their record had its name left.
void discard_unnamed_commits() {
  const std::string folder = host_folder(user_folder());
  std::optional<host::Site> site;
  const Recovering recovering;
  const auto discard = [&](const std::string& staging, const std::string& record) {
    if (!host::is_there(staging)) return;
    if (!site) site = current_site();
    host::discard_unnamed_commit(staging, record, *site);
  };
  for (int console = 0; console < kConsoleCount; ++console) {
    for (size_t which = 0; which < kCommitRecordExtensions.size(); ++which) {
      discard(folder + commit_staging_file(console, which).name,
              folder + commit_record_file(console, which).name);
    }
  }
  for (const auto& [staging, record] : other_spellings(folder).staging) discard(staging, record);
}

/// The files of the site that a recovery found waiting, by the message that tells of them.
struct Findings {
  std::vector<std::string> held, links_to_nothing, stranded, foreign, unwritable, unreadable;
};

/// As the messages name a record: its name, and why it cannot be used.
std::string record_and_reason(const Waiting& commit) {
  std::string text = host::name_in_folder(commit.record) + ": " + commit.found.reason;
  for (size_t each = 0; each < commit.companies.size(); ++each)
    text += (each == 0 ? "; of " : ", ") + commit.companies[each];
  return text;
}

/// What a record that cannot be read whole may name: the companies of the files that can be read
/// from it, and wherever its work files may lie.
void note_what_it_may_name(Waiting& commit, const host::Site& site) {
  for (const host::CommitEntry& entry : commit.found.entries) {
    const std::string company = company_of_file_name(host::name_in_folder(entry.target));
    if (!company.empty() && !holds(commit.companies, company)) commit.companies.push_back(company);
    std::string work;
    if (host::work_path_of(entry, work).ok())
      commit.work_folders.push_back(host::comparable_path(host::folder_of(work) + "."));
  }
  for (const std::string& folder : site.folders)
    commit.work_folders.push_back(host::comparable_path(host::folder_of(folder) + "."));
}

void note(const std::string& record, const host::Recovery& recovery, const host::Site& site,
          Findings& findings) {
  using host::Verdict;
  const auto add = [](std::vector<std::string>& to, const std::vector<std::string>& named) {
    to.insert(to.end(), named.begin(), named.end());
  };
  if (recovery.verdict == Verdict::finished) {
    if (recovery.closing.message != 0) untold_closings.push_back(recovery.closing);
    return;
  }
  Waiting& commit = waiting_commits.emplace_back(Waiting{.record = record, .found = recovery});
  if (!recovery.is_whole) note_what_it_may_name(commit, site);
  switch (recovery.verdict) {
    case Verdict::finished:
    case Verdict::live: break;
    case Verdict::held:
      if (recovery.links_to_nothing.empty()) {
        add(findings.held, recovery.named);
      } else {
        add(findings.links_to_nothing, recovery.links_to_nothing);
      }
      break;
    case Verdict::stranded: add(findings.stranded, recovery.named); break;
    case Verdict::foreign: add(findings.foreign, recovery.named); break;
    case Verdict::unwritable: findings.unwritable.push_back(record_and_reason(commit)); break;
    case Verdict::unreadable: findings.unreadable.push_back(record_and_reason(commit)); break;
  }
  for (const host::CommitEntry& entry : recovery.entries) {
    commit.targets.push_back(host::comparable_path(entry.target));
    commit.target_names.push_back(upper_case_string(host::name_in_folder(entry.target)));
  }
  for (const std::string& work : recovery.awaited)
    commit.awaited.push_back(host::comparable_path(work));
}

/// Finishes what can be finished, and notes what waits.
Findings recover_all() {
  waiting_commits.clear();
  Findings findings;
  std::vector<std::string> records = present_records();
  if (records.empty()) return findings;
  const Recovering recovering;
  const host::Site site = current_site();
  // A commit that clears others may delete records judged before it: they are judged again.
  for (bool again = true; again;) {
    again = false;
    waiting_commits.clear();
    findings = {};
    for (const std::string& record : records) {
      host::Recovery recovery;
      host::recover_commit(record, site, recovery);
      note(record, recovery, site, findings);
      again = again || recovery.cleared_others;
    }
    if (again) records = present_records();
  }
  return findings;
}

/// Says, once a station can show it, what the programs of the commits that this process finished
/// would have said.
void tell_closings() {
  // Once a program has started on a station: its message names the program that tells it.
  static bool is_telling = false;
  if (!common().station_defined || identity().version.empty() || is_telling) return;
  const bool was_telling = std::exchange(is_telling, true);
  for (const host::ClosingMessage& closing : std::exchange(untold_closings, {})) {
    common().message_shown = false;  // Each is a message of its own program's end.
    std::ignore =
        show_error(Location::commit, static_cast<Result>(closing.message), closing.insert);
  }
  is_telling = was_telling;
}

Result refusal_for(host::Verdict verdict) {
  switch (verdict) {
    case host::Verdict::held: return Result::commit_unfinished;
    case host::Verdict::live: return Result::commit_live;
    case host::Verdict::foreign: return Result::commit_foreign;
    case host::Verdict::unwritable: return Result::record_unwritable;
    case host::Verdict::unreadable: return Result::record_unreadable;
    default: return Result::commit_stranded;
  }
}

/// The refusal of a file that `commit` needs. Where its message names something other than the
/// file that the caller tried, it is shown here.
Result refuse(const Waiting& commit) {
  const Result refusal = refusal_for(commit.found.verdict);
  if (refusal == Result::record_unwritable || refusal == Result::record_unreadable)
    return show_error(Location::commit, refusal, record_and_reason(commit));
  if (!commit.found.links_to_nothing.empty())
    return show_error(Location::commit, Result::link_to_nothing,
                      commit.found.links_to_nothing.front());
  return refusal;
}

/// The refusal of the name of a work file that `commit` may need, at `path` (comparable).
Result refuse_work_file(const Waiting& commit, const std::string& path) {
  if (commit.found.verdict == host::Verdict::live) return Result::commit_live;
  return show_error(Location::commit, Result::work_file_awaited, path);
}

/// A commit that cannot be judged changes nothing, so its files may be read as they are. One that
/// can be, by a station that may take its record, would leave them half changed.
bool lets_read(const Waiting& commit) {
  using host::Verdict;
  const Verdict verdict = commit.found.verdict;
  return verdict == Verdict::stranded || verdict == Verdict::foreign ||
         verdict == Verdict::unreadable;
}

bool is_overruled(const Waiting& commit) { return holds(overruled_records, commit.record); }

/// Whether `commit`, which cannot be read whole, may name the file at `path` (comparable).
bool may_name(const Waiting& commit, const std::string& path) {
  const std::string name = host::name_in_folder(path);
  if (is_commit_work_file_name(name))
    return holds(commit.work_folders, host::comparable_path(host::folder_of(path) + "."));
  const std::string company = company_of_file_name(name);
  return !company.empty() && (commit.companies.empty() || holds(commit.companies, company));
}

}  // namespace

std::string list_of_files(std::span<const std::string> paths) {
  constexpr size_t kLine = 60;  // The message window's.
  constexpr size_t kRoomBeforeMore = kLine - std::string_view(", and 99 more").size();
  std::string list;
  for (size_t shown = 0; shown < paths.size(); ++shown) {
    const std::string name = host::name_in_folder(paths[shown]);
    const size_t room = shown + 1 == paths.size() ? kLine : kRoomBeforeMore;
    if (!list.empty() && list.size() + 2 + name.size() > room)
      return list + format_to_buffer(", and %d more", static_cast<int>(paths.size() - shown));
    list += (list.empty() ? "" : ", ") + name;
  }
  return list;
}

Result finish_interrupted_commits(Telling telling) {
  discard_unnamed_commits();
  const Findings findings = recover_all();
  tell_closings();
  if (telling == Telling::quiet) return Result::ok;
  Result result = Result::ok;
  const auto tell = [&](Result message, const std::vector<std::string>& files) {
    if (!files.empty()) result = show_error(Location::commit, message, list_of_files(files));
  };
  const auto tell_each = [&](Result message, const std::vector<std::string>& records) {
    for (const std::string& record : records)
      result = show_error(Location::commit, message, record);
  };
  tell_each(Result::record_unreadable, findings.unreadable);
  tell_each(Result::record_unwritable, findings.unwritable);
  tell_each(Result::link_to_nothing, findings.links_to_nothing);
  tell(Result::commit_unfinished, findings.held);
  tell(Result::commit_stranded, findings.stranded);
  tell(Result::commit_foreign, findings.foreign);
  return result;
}

Result finish_commits_then_check(const std::string& name, Use use) {
  if (is_recovering) return Result::ok;
  std::ignore = recover_all();
  tell_closings();
  if (waiting_commits.empty()) return Result::ok;
  const std::string path = comparable_name(name);
  const bool is_work_file = is_commit_work_file_name(host::name_in_folder(path));
  // Told of after the search, from a copy: a message reads its file, and so checks again.
  enum class Need { none, file, work_file, what_it_may_name } need = Need::none;
  const auto found = std::ranges::find_if(waiting_commits, [&](const Waiting& commit) {
    need = Need::none;
    if (is_overruled(commit)) return false;
    if (holds(commit.targets, path)) {
      if (use == Use::reading && lets_read(commit)) return false;
      need = Need::file;
    } else if (holds(commit.awaited, path)) {
      need = Need::work_file;
    } else if (!commit.found.is_whole && use == Use::writing && may_name(commit, path)) {
      need = is_work_file ? Need::work_file : Need::what_it_may_name;
    }
    return need != Need::none;
  });
  if (found == waiting_commits.end()) return Result::ok;
  const Waiting commit = *found;
  switch (need) {
    case Need::none: break;
    case Need::file: return refuse(commit);
    case Need::work_file: return refuse_work_file(commit, path);
    case Need::what_it_may_name:
      // Told here, since the caller may take the refusal of a file that it did not look for as a
      // file that is not there.
      return show_error(Location::commit, refuse(commit), host::name_in_folder(path));
  }
  return Result::ok;
}

ReplacingStrandedCommits::ReplacingStrandedCommits() {
  if (stranded_replacers++ > 0) return;
  std::ignore = recover_all();
  for (const Waiting& commit : waiting_commits) {
    if (lets_read(commit)) overruled_records.push_back(commit.record);
  }
}

ReplacingStrandedCommits::~ReplacingStrandedCommits() {
  if (--stranded_replacers == 0) overruled_records.clear();
}

bool ReplacingStrandedCommits::active() { return stranded_replacers > 0; }

host::Site current_site() {
  const Recovering recovering;
  host::Site site{.folders = {host_folder(user_folder())},
                  .names_work_file = names_work_file,
                  .names_record = is_commit_record_name};
  for (const std::string& folder : path_table_folders())
    site.folders.push_back(host_folder(folder));
  return site;
}

std::vector<host::ClearedRecord> records_to_clear(const std::vector<std::string>& targets) {
  std::vector<host::ClearedRecord> cleared;
  if (!ReplacingStrandedCommits::active()) return cleared;
  std::vector<std::string> replaced, replaced_names;
  for (const std::string& target : targets) {
    replaced.push_back(comparable_name(target));
    replaced_names.push_back(upper_case_string(host::name_in_folder(target)));
  }
  const auto all_in = [](const std::vector<std::string>& wanted,
                         const std::vector<std::string>& given) {
    return !wanted.empty() &&
           std::ranges::all_of(wanted, [&](const std::string& each) { return holds(given, each); });
  };
  for (const Waiting& commit : waiting_commits) {
    if (!is_overruled(commit)) continue;
    // A record whose names no longer lead into the site is cleared by the files of those names.
    const bool is_replaced = commit.found.verdict == host::Verdict::foreign
                                 ? all_in(commit.target_names, replaced_names)
                                 : all_in(commit.targets, replaced);
    if (is_replaced) cleared.push_back({.name = commit.record, .was = commit.found.identity});
  }
  return cleared;
}

std::string record_path(const FileName& record) { return host_folder(record.folder) + record.name; }

Result own_record_refusal() {
  for (size_t which = 0; which < kCommitRecordExtensions.size(); ++which) {
    const std::string own =
        comparable_name(record_path(commit_record_file(common().console_number, which)));
    for (const Waiting& commit : waiting_commits) {
      if (comparable_name(commit.record) == own) return refusal_for(commit.found.verdict);
    }
  }
  return Result::commit_stranded;
}

}  // namespace korvo
