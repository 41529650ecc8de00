#include "core/records/replacement.h"

#include <tuple>

#include "core/file_names.h"
#include "core/process/reporting.h"
#include "core/records/host_errors.h"
#include "platform/files/exchange.h"

namespace korvo {
namespace {

/// The files' names for a message: without their folders, and as many as its line holds.
std::string list_of_files(std::span<const std::string> paths) {
  constexpr size_t kLine = 60;
  constexpr size_t kRoomBeforeMore = kLine - std::string_view(", and 99 more").size();
  std::string list;
  for (size_t shown = 0; shown < paths.size(); ++shown) {
    const std::string name = paths[shown].substr(paths[shown].rfind('/') + 1);
    const size_t room = shown + 1 == paths.size() ? kLine : kRoomBeforeMore;
    if (!list.empty() && list.size() + 2 + name.size() > room)
      return list + format_to_buffer(", and %d more", static_cast<int>(paths.size() - shown));
    list += (list.empty() ? "" : ", ") + name;
  }
  return list;
}

Reported tell_unfinished(std::span<const std::string> paths) {
  return show_error(Location::commit, Result::commit_unfinished, list_of_files(paths));
}

Result commit_exchanges(std::span<host::Exchange> exchanges) {
  std::vector<std::string> not_done;
  const host::Status status =
      host::Exchange::commit(exchanges, commit_record_file().path(), not_done);
  if (status == host::kUnfinished) return tell_unfinished(not_done);
  return status.ok() ? Result::ok : map_dos_error(FileOperation::create, status);
}

/// Finishes what processes that have ended left half done. Refuses a file that a commit which
/// cannot be finished still needs, which would otherwise lose the contents that wait for it.
Result ensure_not_awaited(std::initializer_list<std::string_view> names) {
  std::vector<host::CommitEntry> waiting;
  if (finish_interrupted_commits(&waiting) == Result::ok) return Result::ok;
  for (const std::string_view name : names) {
    std::string path;
    if (!host::resolve_absolute_name(name, path).ok()) continue;
    for (const host::CommitEntry& entry : waiting) {
      if (entry.target == path || entry.work == path) return Result::commit_unfinished;
    }
  }
  return Result::ok;
}

}  // namespace

Result WorkFile::create(const std::string& name) {
  discard();
  return create_record_file(name, CreateMode::work, file_);
}

// A work file that cannot be deleted does no harm: the next run empties it.
void WorkFile::discard() { std::ignore = delete_record_file(file_); }

Result Replacement::begin(const std::string& target, const Options& options) {
  committed_.reset();
  const std::string work_name =
      options.work_name.empty() ? replacement_name(target) : options.work_name;
  if (auto result = ensure_not_awaited({target, work_name}); result != Result::ok) return result;
  target_name_ = target;
  target_slot_ = options.held;
  if (target_slot_ == Slot::none) {
    const Result result = open_record_file(target, OpenMode::exclusive, own_hold_);
    if (result != Result::ok && result != Result::not_found) return result;
    target_slot_ = own_hold_;
  }
  return work_.create(work_name);
}

Result Replacement::begin(const std::string& target) { return begin(target, {}); }

Result Replacement::commit() { return commit_together(std::array{this}); }

Result Replacement::commit_together(std::span<Replacement* const> replacements) {
  std::vector<host::Exchange> exchanges;
  for (Replacement* each : replacements) {
    if (!each->work_.is_open()) return Result::io_error;
    exchanges.emplace_back(host_file(each->work_), host_file(each->target_slot_),
                           each->target_name_);
  }
  if (auto result = commit_exchanges(exchanges); result != Result::ok) return result;

  for (Replacement* each : replacements) {
    each->committed_ = each->work_.keep();
    each->own_hold_.reset();
    each->target_slot_ = Slot::none;
  }
  return Result::ok;
}

ReplacementBatch::Entry::~Entry() { std::ignore = work.remove(); }

void ReplacementBatch::take_over(Replacement& replacement) {
  Entry& entry = entries_.emplace_back();
  entry.name = replacement.target_name_;
  entry.work.swap(host_file(replacement.work_));
  if (replacement.target_slot_ != Slot::none)
    entry.target.swap(host_file(replacement.target_slot_));
  replacement.work_.keep().reset();
  replacement.own_hold_.reset();
  replacement.target_slot_ = Slot::none;
}

Result ReplacementBatch::commit() {
  std::vector<host::Exchange> exchanges;
  for (Entry& entry : entries_) exchanges.emplace_back(entry.work, entry.target, entry.name);
  if (auto result = commit_exchanges(exchanges); result != Result::ok) return result;
  for (Entry& entry : entries_) std::ignore = entry.work.close();  // It is on the disk already.
  entries_.clear();
  return Result::ok;
}

namespace {
int stranded_replacers = 0;
}  // namespace

ReplacingStrandedCommits::ReplacingStrandedCommits() { ++stranded_replacers; }
ReplacingStrandedCommits::~ReplacingStrandedCommits() { --stranded_replacers; }
bool ReplacingStrandedCommits::active() { return stranded_replacers > 0; }

Result finish_interrupted_commits(std::vector<host::CommitEntry>* waiting) {
  std::vector<std::string> names, paths;
  std::ignore = host::find_files(commit_record_pattern(), names);  // No folder, no record.
  std::vector<host::CommitEntry> unfinished;
  for (const std::string& name : names) {
    const std::string record = user_folder() + name;
    std::vector<host::CommitEntry> not_done;
    const host::Status status = host::finish_commit(record, not_done);
    if (status == host::kInUse) continue;  // Its process is still at it.
    if (!status.ok() && status != host::kUnfinished) paths.push_back(record);
    for (const host::CommitEntry& entry : not_done) paths.push_back(entry.target);
    unfinished.insert(unfinished.end(), not_done.begin(), not_done.end());
  }
  if (waiting) *waiting = std::move(unfinished);
  return paths.empty() ? Result::ok : tell_unfinished(paths);
}

}  // namespace korvo
