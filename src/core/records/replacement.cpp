/*
 * Puts finished work files in place of their targets, singly or several as one commit. `begin`
 * holds the target and makes the work file, the caller writes through its slot, and the commit
 * turns the slots into host exchanges for `commit_exchanges`, which picks a record name and runs
 * the platform's commit. `ReplacementBatch` ends in the same function, but first moves the host
 * files out of their slots, which are then free for further replacements. Until a commit succeeds,
 * a work file belongs to an object whose destructor deletes it.
 */
#include "core/records/replacement.h"

#include <algorithm>
#include <tuple>

#include "core/file_names.h"
#include "core/process/reporting.h"
#include "core/records/host_errors.h"
#include "platform/files/commit_site.h"
#include "platform/files/exchange.h"

namespace korvo {
namespace {

// `failed` does not reach the caller, so the results whose message needs that file's name are
// shown here; other known file results go back as they are.
Result refusal_of(host::Status status, const std::string& failed) {
  if (status == host::kCommitting) return Result::station_committing;
  if (status == host::kLeadsNowhere)
    return show_error(Location::commit, Result::link_to_nothing, host::link_to_nothing(failed));
  if (status == std::errc::file_exists) return own_record_refusal();
  if (status == std::errc::cross_device_link) return show_error(Result::across_disks, failed);
  // A failure that no result stands for is the disk's, told of the file that it refused.
  const Result result = known_file_result(FileOperation::create, status);
  return result == Result::io_error ? show_error(result, host::name_in_folder(failed)) : result;
}

/// Whether a record has the name `path` in any case, as one copied from elsewhere may have.
bool is_taken(const std::string& path) {
  // A path that cannot be resolved counts as not taken, so its name is still offered to the
  // commit.
  std::string spelled;
  return host::resolve_name(path, spelled).ok() && host::is_there(spelled);
}

/// Several go through this station's record, which also clears the records of commits that
/// cannot be finished where this one replaces all of their files.
Result commit_exchanges(std::span<host::Exchange> exchanges,
                        const std::vector<std::string>& targets, const Closing& closing) {
  const std::vector<host::ClearedRecord> clears =
      exchanges.size() > 1 ? records_to_clear(targets) : std::vector<host::ClearedRecord>{};
  // A record that a change which waits still holds, or that this commit clears, is passed over.
  size_t which = 0;
  const auto is_usable = [&](size_t each) {
    const std::string path = record_path(commit_record_file(common().console_number, each));
    return std::ranges::none_of(
               clears, [&](const host::ClearedRecord& cleared) { return cleared.name == path; }) &&
           !is_taken(path);
  };
  while (which < kCommitRecordExtensions.size() && !is_usable(which)) ++which;
  if (which == kCommitRecordExtensions.size()) return own_record_refusal();
  // Record and staging file share the index `which`, so the two names stay a pair.
  const std::string record = record_path(commit_record_file(common().console_number, which));
  const std::string staging = record_path(commit_staging_file(common().console_number, which));
  const host::Site site = clears.empty() ? host::Site{} : current_site();
  std::vector<std::string> companies;
  // Two targets of one company give one entry, and a name that belongs to no company gives none.
  for (const std::string& target : targets) {
    std::string company = company_of_file_name(host::name_in_folder(target));
    if (!company.empty() && std::ranges::find(companies, company) == companies.end())
      companies.push_back(std::move(company));
  }
  host::NotDone not_done;
  std::string failed;
  const host::Status status = host::Exchange::commit(
      exchanges,
      {.record = record,
       .staging = staging,
       .clears = clears,
       .site = &site,
       .closing = {.message = static_cast<uint16_t>(closing.message), .insert = closing.insert},
       .companies = std::move(companies),
       .program = running_program_code()},
      not_done, failed);
  // This status must be caught before `refusal_of`, which treats a failure as a refused commit,
  // whereas here files still wait to be put in place. The message lists them and gives the reason
  // on a second line.
  if (status == host::kUnfinished)
    return show_error(Location::commit, Result::commit_unfinished,
                      list_of_files(not_done.targets) + "\n" + not_done.why.reason());
  return status.ok() ? Result::ok : refusal_of(status, failed);
}

}  // namespace

// Only the last part of the work name counts: its folder is replaced by the one where the resolved
// target really lies.
std::string work_file_for(const std::string& target, const std::string& work_name) {
  std::string name = work_name.empty() ? replacement_name(target) : work_name;
  std::string path, lies;
  if (!host::resolve_name(target, path).ok() || !host::where_file_lies(path, lies).ok())
    return name;  // Its creation or its commit tells why.
  return host::folder_of(lies) + host::name_in_folder(name);
}

// An object that is used again first deletes the work file it still owns.
Result WorkFile::create(const std::string& name) {
  discard();
  return create_record_file(name, CreateMode::work, file_);
}

// A work file that cannot be deleted does no harm: the next run empties it.
void WorkFile::discard() { std::ignore = delete_record_file(file_); }

// A target that is not there is no error: `own_hold_` then yields `Slot::none`, and the commit
// puts a new file in place. A target that another program holds ends the call before any work file
// is made.
Result Replacement::begin(const std::string& target, const Options& options) {
  committed_.reset();
  const std::string work_name = work_file_for(target, options.work_name);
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

// The temporary array lives until the call returns, so the span over it stays valid.
Result Replacement::commit() { return commit_together(std::array{this}); }

Result Replacement::commit_together(std::span<Replacement* const> replacements,
                                    const Closing& closing) {
  std::vector<host::Exchange> exchanges;
  std::vector<std::string> targets;
  for (Replacement* each : replacements) {
    // All work files are looked at before anything is committed, so one that is missing leaves
    // every target untouched.
    if (!each->work_.is_open()) return Result::io_error;
    // For a target of `Slot::none`, `host_file` gives the unopened file of the spare entry behind
    // the slot table.
    exchanges.emplace_back(host_file(each->work_), host_file(each->target_slot_),
                           each->target_name_);
    targets.push_back(each->target_name_);
  }
  if (auto result = commit_exchanges(exchanges, targets, closing); result != Result::ok)
    return result;

  // `keep` takes the file out of the `WorkFile`, whose destructor would otherwise delete what is
  // now the new file. A slot that the caller lent stays the caller's to close; only the
  // replacement's own hold ends here.
  for (Replacement* each : replacements) {
    each->committed_ = each->work_.keep();
    each->own_hold_.reset();
    each->target_slot_ = Slot::none;
  }
  return Result::ok;
}

ReplacementBatch::Entry::~Entry() { std::ignore = work.remove(); }

// The entry lives in a list, which never moves its elements, so growing the batch runs no `Entry`
// destructor and deletes no work file.
void ReplacementBatch::take_over(Replacement& replacement) {
  Entry& entry = entries_.emplace_back();
  entry.name = replacement.target_name_;
  entry.work.swap(host_file(replacement.work_));
  // Without a target, the slot would lead to the spare entry that all missing slots share, so
  // `entry.target` is simply left unopened.
  if (replacement.target_slot_ != Slot::none)
    entry.target.swap(host_file(replacement.target_slot_));
  // The slot now holds an unopened file. Going through `keep` frees it without the deletion that
  // `discard` would attempt. If the caller lent the target's slot, that slot stays occupied, but
  // its file has moved into the batch.
  replacement.work_.keep().reset();
  replacement.own_hold_.reset();
  replacement.target_slot_ = Slot::none;
}

Result ReplacementBatch::commit(const Closing& closing) {
  std::vector<host::Exchange> exchanges;
  std::vector<std::string> targets;
  for (Entry& entry : entries_) {
    exchanges.emplace_back(entry.work, entry.target, entry.name);
    targets.push_back(entry.name);
  }
  if (auto result = commit_exchanges(exchanges, targets, closing); result != Result::ok)
    return result;
  // Closing has to come before `clear`, because `~Entry` deletes a work file that is still open,
  // and by now that is the new file itself.
  for (Entry& entry : entries_) std::ignore = entry.work.close();  // It is on the disk already.
  entries_.clear();
  return Result::ok;
}

}  // namespace korvo
