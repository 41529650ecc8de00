#include "core/records/recovery.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

#include "core/base/format.h"
#include "core/base/text.h"
#include "core/file_names.h"
#include "core/layouts/dictionary.h"
#include "core/layouts/system_files.h"
#include "core/process/reporting.h"
#include "core/records/commit_scope.h"
#include "core/records/record_file.h"
#include "core/records/waiting_commit.h"
#include "platform/files/commit_record.h"
#include "platform/files/file.h"

namespace korvo {
namespace {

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

/// The companies that the scope puts back whole, every file of them.
std::vector<std::string> companies_put_back;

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

template <class Range, class Value>
bool holds(const Range& range, const Value& value) {
  return std::ranges::find(range, value) != std::ranges::end(range);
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

/// Listed again whenever the folder's names may have changed, which one look at it tells.
const OtherSpellings& other_spellings(const std::string& folder) {
  struct Listed {
    std::string folder;
    std::optional<host::FolderStamp> stamp;
    OtherSpellings found;
  };
  static std::optional<Listed> listed;
  // Taken before the names are read, since one may come while they are.
  std::optional<host::FolderStamp> stamp = host::settled_stamp_of(folder);
  if (listed && listed->folder == folder && stamp && listed->stamp == stamp) return listed->found;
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
  listed = Listed{.folder = folder, .stamp = stamp, .found = std::move(found)};
  return listed->found;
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

/// Finishes what can be finished, and notes what waits.
void recover_all() {
  waiting_commits.clear();
  std::vector<std::string> records = present_records();
  if (records.empty()) return;
  const Recovering recovering;
  const host::Site site = current_site();
  std::vector<std::pair<std::string, host::Recovery>> judged;
  // A commit that clears others deletes or cuts down records judged before it: they are judged
  // again. Each round follows a change on the disk, so the rounds end.
  for (bool again = true; again;) {
    again = false;
    judged.clear();
    for (const std::string& record : records) {
      host::Recovery& recovery = judged.emplace_back(record, host::Recovery{}).second;
      host::recover_commit(record, site, recovery);
      if (recovery.verdict == host::Verdict::finished && recovery.closing.message != 0)
        untold_closings.push_back(recovery.closing);
      again = again || recovery.changed_others;
    }
    if (again) records = present_records();
  }
  // A record that a commit cleared but could not delete names only files that are in place now.
  for (const auto& [record, recovery] : judged) {
    for (const host::Undeleted& undeleted : recovery.undeleted) {
      for (auto& [other, found] : judged) {
        if (other != undeleted.record || found.verdict == host::Verdict::finished) continue;
        host::Recovery cleared;
        cleared.verdict = host::Verdict::undeletable;
        cleared.entries = found.entries;
        cleared.identity = found.identity;
        cleared.named = {other};
        cleared.reason = undeleted.reason;
        found = std::move(cleared);
      }
    }
  }
  std::vector<std::string> awaited;
  for (auto& [record, recovery] : judged) {
    if (recovery.verdict == host::Verdict::finished) continue;
    Waiting& commit = waiting_commits.emplace_back(Waiting{.record = record, .found = recovery});
    for (const host::CommitEntry& entry : recovery.entries) {
      commit.targets.push_back(host::comparable_path(entry.target));
      commit.target_names.push_back(upper_case_string(host::name_in_folder(entry.target)));
    }
    for (const std::string& work : recovery.awaited) {
      commit.awaited.push_back(host::comparable_path(work));
      awaited.push_back(commit.awaited.back());
    }
  }
  for (Waiting& commit : waiting_commits) {
    if (!is_guarded_by_scope(commit.found)) continue;
    std::vector<std::string> others = awaited;
    std::erase_if(others, [&](const std::string& each) { return holds(commit.awaited, each); });
    commit.scope = scope_of(commit.found, site, others);
  }
}

/// Says, once a station can show it, what the programs of the commits that this process finished
/// would have said.
void tell_closings() {
  // Once a program has started on a station: its message names the program that tells it.
  static bool is_telling = false;
  if (!common().station_defined || identity().version.empty() || is_telling) return;
  const bool was_telling = std::exchange(is_telling, true);
  while (!untold_closings.empty()) {
    const host::ClosingMessage closing = untold_closings.front();
    untold_closings.erase(untold_closings.begin());
    show_news(Location::commit, static_cast<Result>(closing.message), closing.insert);
  }
  is_telling = was_telling;
}

/// The refusal of a file that `commit` needs. Where its message names something other than the
/// file that the caller tried, it is shown here.
Result refuse(const Waiting& commit) {
  const Told told = told_of(commit);
  switch (told.message) {
    case Result::record_unwritable:
    case Result::record_unreadable:
    case Result::link_to_nothing:
    case Result::link_loop: return show_error(Location::commit, told.message, told.insert);
    default: return told.message;
  }
}

/// A commit that cannot be judged changes nothing, so its files may be read as they are, and so
/// may those of one that is carried out but whose record cannot be deleted. One that can be, by a
/// station that may take its record, would leave them half changed.
bool lets_read(const Waiting& commit) {
  using host::Verdict;
  const Verdict verdict = commit.found.verdict;
  return verdict == Verdict::stranded || verdict == Verdict::foreign ||
         verdict == Verdict::unreadable || verdict == Verdict::undeletable;
}

bool is_overruled(const Waiting& commit) { return holds(overruled_records, commit.record); }

}  // namespace

void tell_closings_before_leaving() {
  for (const host::ClosingMessage& closing : std::exchange(untold_closings, {}))
    show_news(Location::commit, static_cast<Result>(closing.message), closing.insert);
}

Result finish_interrupted_commits(Telling telling) {
  discard_unnamed_commits();
  recover_all();
  tell_closings();
  if (telling == Telling::quiet) return Result::ok;
  // Told from a copy: a message reads its file, and so checks again.
  std::vector<Told> told;
  for (const Waiting& commit : waiting_commits) {
    if (commit.found.verdict != host::Verdict::live) told.push_back(told_of(commit));
  }
  Result result = Result::ok;
  for (const Told& each : told) result = show_error(Location::commit, each.message, each.insert);
  return result;
}

Result finish_commits_then_check(const std::string& name, Use use) {
  if (is_recovering) return Result::ok;
  recover_all();
  tell_closings();
  if (waiting_commits.empty()) return Result::ok;
  const std::string path = comparable_name(name);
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
    } else if (commit.scope && use == Use::writing && may_name(*commit.scope, path)) {
      need = Need::what_it_may_name;
    }
    return need != Need::none;
  });
  if (found == waiting_commits.end()) return Result::ok;
  const Waiting commit = *found;
  switch (need) {
    case Need::none: break;
    case Need::file: return refuse(commit);
    case Need::work_file: {
      if (commit.found.verdict == host::Verdict::live) return Result::commit_live;
      std::string spelled;
      if (!host::resolve_name(name, spelled).ok()) spelled = name;
      return show_error(Location::commit, Result::work_file_awaited, spelled);
    }
    case Need::what_it_may_name: {
      // Told here, since the caller may take the refusal of a file that it did not look for as a
      // file that is not there.
      const Told told = told_of(commit);
      return show_error(Location::commit, told.message, told.insert);
    }
  }
  return Result::ok;
}

ReplacingStrandedCommits::ReplacingStrandedCommits() {
  if (stranded_replacers++ > 0) return;
  recover_all();
  for (const Waiting& commit : waiting_commits) {
    if (lets_read(commit)) overruled_records.push_back(commit.record);
  }
}

ReplacingStrandedCommits::ReplacingStrandedCommits(const std::string& company) {
  if (stranded_replacers++ > 0) return;
  recover_all();
  const auto is_of_company = [&](const host::CommitEntry& entry) {
    return company_of_file_name(host::name_in_folder(entry.target)) == company;
  };
  for (const Waiting& commit : waiting_commits) {
    // Only the program's own change: another's files are not what this program would make them.
    const bool is_own = commit.found.head && commit.found.head->program == running_program_code();
    if (commit.found.verdict == host::Verdict::stranded && !commit.scope && is_own &&
        std::ranges::all_of(commit.found.entries, is_of_company))
      overruled_records.push_back(commit.record);
  }
}

ReplacingStrandedCommits::~ReplacingStrandedCommits() {
  if (--stranded_replacers > 0) return;
  overruled_records.clear();
  companies_put_back.clear();
}

bool ReplacingStrandedCommits::active() { return stranded_replacers > 0; }

void ReplacingStrandedCommits::puts_back_whole(const std::string& company) {
  if (active() && !holds(companies_put_back, company)) companies_put_back.push_back(company);
}

bool holds_new_contents_already(const std::string& name) {
  const std::string path = comparable_name(name);
  return std::ranges::any_of(waiting_commits, [&](const Waiting& commit) {
    return is_overruled(commit) &&
           std::ranges::any_of(commit.found.in_place, [&](const std::string& target) {
             return host::comparable_path(target) == path;
           });
  });
}

std::optional<host::Contents> recorded_contents_of(const std::string& name) {
  const std::string path = comparable_name(name);
  for (const Waiting& commit : waiting_commits) {
    if (!is_overruled(commit)) continue;
    for (size_t each = 0; each < commit.targets.size(); ++each) {
      if (commit.targets[each] == path) return commit.found.entries[each].contents;
    }
  }
  return std::nullopt;
}

host::Site current_site() {
  const Recovering recovering;
  host::Site site{.folders = {host_folder(user_folder())},
                  .names_work_file =
                      [](std::string_view work, std::string_view target) {
                        return is_commit_work_file_name(work, target);
                      },
                  .names_record = is_commit_record_name,
                  .company_of = company_of_work_file,
                  .staging_of = commit_staging_name};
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
    const host::Recovery& found = commit.found;
    // A record whose names no longer lead into the site is cleared by the files of those names.
    if (found.verdict == host::Verdict::foreign) {
      if (all_in(commit.target_names, replaced_names))
        cleared.push_back({.name = commit.record, .was = found.identity});
      continue;
    }
    // What must be put back to clear it: each of its companies, or where it names none, its files.
    std::vector<std::string> companies;
    if (commit.scope) {
      companies = commit.scope->companies;
    } else if (found.head) {
      companies = found.head->companies;
    }
    if (companies.empty()) {
      if (!commit.scope && all_in(commit.targets, replaced))
        cleared.push_back({.name = commit.record, .was = found.identity});
      continue;
    }
    host::ClearedRecord record{.name = commit.record, .was = found.identity};
    for (const std::string& company : companies) {
      // Its files that can be read must all be among the commit's; where more may be lost, so
      // must every file of the company.
      std::vector<std::string> files;
      for (size_t each = 0; each < found.entries.size(); ++each) {
        if (company_of_file_name(host::name_in_folder(found.entries[each].target)) == company)
          files.push_back(commit.targets[each]);
      }
      const bool is_put_back =
          (!commit.scope || holds(companies_put_back, company)) &&
          std::ranges::all_of(files,
                              [&](const std::string& file) { return holds(replaced, file); }) &&
          (commit.scope || !files.empty());
      (is_put_back ? record.put_back : record.remaining).push_back(company);
    }
    if (!record.put_back.empty()) cleared.push_back(std::move(record));
  }
  return cleared;
}

std::string running_program_code() {
  return format_to_buffer("%s%02d", identity().application, common().program_number);
}

std::string record_path(const FileName& record) { return host_folder(record.folder) + record.name; }

Result own_record_refusal() {
  for (size_t which = 0; which < kCommitRecordExtensions.size(); ++which) {
    const std::string own =
        comparable_name(record_path(commit_record_file(common().console_number, which)));
    for (const Waiting& commit : waiting_commits) {
      if (comparable_name(commit.record) == own) return told_of(commit).message;
    }
  }
  return Result::commit_stranded;
}

}  // namespace korvo
