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
  host::Verdict verdict;
  std::vector<std::string> targets{};       ///< Comparable.
  std::vector<std::string> target_names{};  ///< Upper case, without their folders.
  std::vector<std::string> awaited{};  ///< Comparable work files whose contents it still needs.
};

std::vector<Waiting> waiting_commits;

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
  return present;
}

/// Drops what the commits whose process ended before their record had its name left.
void discard_unnamed_commits() {
  const std::string folder = host_folder(user_folder());
  std::optional<host::Site> site;
  const Recovering recovering;
  for (int console = 0; console < kConsoleCount; ++console) {
    const auto discard = [&](const FileName& staging, const FileName& record) {
      if (!host::is_there(folder + staging.name)) return;
      if (!site) site = current_site();
      host::discard_unnamed_commit(folder + staging.name, folder + record.name, *site);
    };
    for (size_t which = 0; which < kCommitRecordExtensions.size(); ++which)
      discard(commit_staging_file(console, which), commit_record_file(console, which));
  }
}

/// The files of the site that a recovery found waiting, by the message that tells of them.
struct Findings {
  std::vector<std::string> held, stranded, foreign, unwritable, unreadable;
};

void note(const std::string& record, const host::Recovery& recovery, Findings& findings) {
  using host::Verdict;
  const auto add = [](std::vector<std::string>& to, const std::vector<std::string>& named) {
    to.insert(to.end(), named.begin(), named.end());
  };
  switch (recovery.verdict) {
    case Verdict::finished: return;
    case Verdict::live: break;
    case Verdict::held: add(findings.held, recovery.named); break;
    case Verdict::stranded: add(findings.stranded, recovery.named); break;
    case Verdict::foreign: add(findings.foreign, recovery.named); break;
    case Verdict::unwritable:
      findings.unwritable.push_back(host::name_in_folder(record) + ": " + recovery.reason);
      break;
    case Verdict::unreadable:
      findings.unreadable.push_back(host::name_in_folder(record) + ": " + recovery.reason);
      break;
  }
  Waiting& commit =
      waiting_commits.emplace_back(Waiting{.record = record, .verdict = recovery.verdict});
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
      note(record, recovery, findings);
      again = again || recovery.cleared_others;
    }
    if (again) records = present_records();
  }
  return findings;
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

/// A commit that cannot be judged changes nothing, so its files may be read as they are. One that
/// can be, by a station that may take its record, would leave them half changed.
bool lets_read(host::Verdict verdict) {
  return verdict == host::Verdict::stranded || verdict == host::Verdict::foreign;
}

bool is_overruled(const Waiting& commit) {
  return std::ranges::find(overruled_records, commit.record) != overruled_records.end();
}

}  // namespace

std::string list_of_files(std::span<const std::string> paths) {
  constexpr size_t kLine = 60;  // The message window's.
  constexpr size_t kRoomBeforeMore = kLine - std::string_view(", and 99 more").size();
  std::string list;
  for (size_t shown = 0; shown < paths.size(); ++shown) {
    const std::string name = paths[shown].substr(paths[shown].find_last_of("/\\") + 1);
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
  tell(Result::commit_unfinished, findings.held);
  tell(Result::commit_stranded, findings.stranded);
  tell(Result::commit_foreign, findings.foreign);
  return result;
}

Result finish_commits_then_check(const std::string& name, Use use) {
  if (is_recovering) return Result::ok;
  std::ignore = recover_all();
  if (waiting_commits.empty()) return Result::ok;
  const std::string path = comparable_name(name);
  for (const Waiting& commit : waiting_commits) {
    if (is_overruled(commit)) continue;
    if (std::ranges::find(commit.targets, path) != commit.targets.end()) {
      if (use == Use::reading && lets_read(commit.verdict)) continue;
      return refusal_for(commit.verdict);
    }
    if (std::ranges::find(commit.awaited, path) != commit.awaited.end())
      return commit.verdict == host::Verdict::live ? Result::commit_live
                                                   : Result::work_file_awaited;
  }
  return Result::ok;
}

ReplacingStrandedCommits::ReplacingStrandedCommits() {
  if (stranded_replacers++ > 0) return;
  std::ignore = recover_all();
  for (const Waiting& commit : waiting_commits) {
    if (commit.verdict == host::Verdict::stranded || commit.verdict == host::Verdict::foreign)
      overruled_records.push_back(commit.record);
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

std::vector<std::string> records_to_clear(const std::vector<std::string>& targets) {
  std::vector<std::string> cleared;
  if (!ReplacingStrandedCommits::active()) return cleared;
  std::vector<std::string> replaced, replaced_names;
  for (const std::string& target : targets) {
    replaced.push_back(comparable_name(target));
    replaced_names.push_back(upper_case_string(target.substr(target.find_last_of("/\\") + 1)));
  }
  const auto all_in = [](const std::vector<std::string>& wanted,
                         const std::vector<std::string>& given) {
    return !wanted.empty() && std::ranges::all_of(wanted, [&](const std::string& each) {
      return std::ranges::find(given, each) != given.end();
    });
  };
  for (const Waiting& commit : waiting_commits) {
    if (!is_overruled(commit)) continue;
    // A record whose names no longer lead into the site is cleared by the files of those names.
    const bool is_replaced = commit.verdict == host::Verdict::foreign
                                 ? all_in(commit.target_names, replaced_names)
                                 : all_in(commit.targets, replaced);
    if (is_replaced) cleared.push_back(commit.record);
  }
  return cleared;
}

std::string record_path(const FileName& record) { return host_folder(record.folder) + record.name; }

Result own_record_refusal() {
  for (size_t which = 0; which < kCommitRecordExtensions.size(); ++which) {
    const std::string own =
        comparable_name(record_path(commit_record_file(common().console_number, which)));
    for (const Waiting& commit : waiting_commits) {
      if (comparable_name(commit.record) == own) return refusal_for(commit.verdict);
    }
  }
  return Result::commit_stranded;
}

}  // namespace korvo
