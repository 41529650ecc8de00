#include "core/records/recovery.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "core/base/text.h"
#include "core/file_names.h"
#include "core/layouts/dictionary.h"
#include "core/layouts/system_files.h"
#include "core/process/reporting.h"
#include "core/records/record_file.h"

namespace korvo {
namespace {

/// A commit that its process left and that has not been finished.
struct Waiting {
  std::string record;
  host::Verdict verdict;
  std::vector<std::string> files{};    ///< Its work files and targets, comparable.
  std::vector<std::string> targets{};  ///< Comparable.
};

/// As the last recovery left them.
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

/// The host path of a folder as the site names it, up to its closing separator.
std::string host_folder(const std::string& folder) {
  std::string path;
  if (!host::resolve_name(folder + "X", path).ok()) return folder;
  return host::folder_of(path);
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

/// The files of the site that a recovery found waiting, by the message that tells of them.
struct Findings {
  std::vector<std::string> held, stranded, foreign, unreadable;
};

/// Those that clear others come first, so that what they clear is not taken for waiting.
std::vector<std::string> find_records() {
  std::vector<std::string> names = host::find_files(clearing_record_pattern());
  for (std::string& name : host::find_files(commit_record_pattern()))
    names.push_back(std::move(name));
  return names;
}

Findings recover_all(const std::vector<std::string>& names) {
  waiting_commits.clear();
  Findings findings;
  if (names.empty()) return findings;
  const Recovering recovering;
  const host::Site site = current_site();
  for (const std::string& name : names) {
    const std::string record = user_folder() + name;
    host::Recovery recovery;
    if (const host::Status status = host::recover_commit(record, site, recovery); !status.ok()) {
      // Of one that may not be read, nothing is known but that it is there.
      findings.unreadable.push_back(record);
      std::ignore = host::read_commit_entries(record, recovery.entries);
      recovery.verdict = host::Verdict::stranded;
    } else if (recovery.verdict == host::Verdict::held) {
      findings.held.insert(findings.held.end(), recovery.named.begin(), recovery.named.end());
    } else if (recovery.verdict == host::Verdict::stranded) {
      findings.stranded.insert(findings.stranded.end(), recovery.named.begin(),
                               recovery.named.end());
    } else if (recovery.verdict == host::Verdict::foreign) {
      findings.foreign.push_back(record);
    }
    if (recovery.verdict == host::Verdict::finished || recovery.verdict == host::Verdict::live)
      continue;
    Waiting& commit =
        waiting_commits.emplace_back(Waiting{.record = record, .verdict = recovery.verdict});
    for (const host::CommitEntry& entry : recovery.entries) {
      commit.targets.push_back(host::comparable_path(entry.target));
      commit.files.push_back(commit.targets.back());
      commit.files.push_back(host::comparable_path(entry.work));
    }
  }
  return findings;
}

Result refusal_for(host::Verdict verdict) {
  switch (verdict) {
    case host::Verdict::held: return Result::commit_unfinished;
    case host::Verdict::foreign: return Result::commit_foreign;
    default: return Result::commit_stranded;
  }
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

Result finish_interrupted_commits() {
  const Findings findings = recover_all(find_records());
  Result result = Result::ok;
  const auto tell = [&](Result message, const std::vector<std::string>& files) {
    if (!files.empty()) result = show_error(Location::commit, message, list_of_files(files));
  };
  tell(Result::file_in_use, findings.unreadable);
  tell(Result::commit_unfinished, findings.held);
  tell(Result::commit_stranded, findings.stranded);
  tell(Result::commit_foreign, findings.foreign);
  return result;
}

Result refuse_if_awaited(const std::string& name) {
  if (is_recovering) return Result::ok;
  const std::vector<std::string> records = find_records();
  if (records.empty()) {
    waiting_commits.clear();
    return Result::ok;
  }
  std::ignore = recover_all(records);
  const std::string path = comparable_name(name);
  for (const Waiting& commit : waiting_commits) {
    if (std::ranges::find(commit.files, path) == commit.files.end()) continue;
    if (std::ranges::find(overruled_records, commit.record) == overruled_records.end())
      return refusal_for(commit.verdict);
  }
  return Result::ok;
}

ReplacingStrandedCommits::ReplacingStrandedCommits() {
  if (stranded_replacers++ > 0) return;
  std::ignore = recover_all(find_records());
  for (const Waiting& commit : waiting_commits) {
    if (commit.verdict != host::Verdict::held) overruled_records.push_back(commit.record);
  }
}

ReplacingStrandedCommits::~ReplacingStrandedCommits() {
  if (--stranded_replacers == 0) overruled_records.clear();
}
bool ReplacingStrandedCommits::active() { return stranded_replacers > 0; }

host::Site current_site() {
  const Recovering recovering;
  host::Site site{.folders = {host_folder(user_folder())}, .names_work_file = names_work_file};
  for (const std::string& folder : path_table_folders())
    site.folders.push_back(host_folder(folder));
  return site;
}

std::vector<std::string> records_cleared_by(const std::vector<std::string>& targets) {
  std::vector<std::string> cleared;
  if (!ReplacingStrandedCommits::active()) return cleared;
  std::ignore = recover_all(find_records());
  std::vector<std::string> replaced(targets.size());
  std::ranges::transform(targets, replaced.begin(), comparable_name);
  for (const Waiting& commit : waiting_commits) {
    const auto is_replaced = [&](const std::string& target) {
      return std::ranges::find(replaced, target) != replaced.end();
    };
    const bool is_overruled =
        std::ranges::find(overruled_records, commit.record) != overruled_records.end();
    if (is_overruled && !commit.targets.empty() && std::ranges::all_of(commit.targets, is_replaced))
      cleared.push_back(commit.record);
  }
  return cleared;
}

Result own_record_refusal() {
  const std::string own = comparable_name(commit_record_file().path());
  for (const Waiting& commit : waiting_commits) {
    if (comparable_name(commit.record) == own) return refusal_for(commit.verdict);
  }
  return Result::commit_stranded;
}

}  // namespace korvo
