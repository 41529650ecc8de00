#include "platform/files/exchange.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/files/cache.h"
#include "platform/files/commit_site.h"
#include "platform/names.h"

namespace korvo::host {
namespace {

/// The disk may refuse for a moment only: what is not done is tried once more, at once.
void put_in_place_again(std::span<const Placement> placements, NotDone& not_done) {
  std::vector<Placement> again;
  for (const Placement& each : placements) {
    if (std::ranges::find(not_done.targets, each.target) == not_done.targets.end()) continue;
    // Where the rename was made, only its folder's sync failed.
    const bool is_renamed = each.work.empty() || !is_there(each.work);
    again.push_back(
        {.target = each.target, .work = is_renamed ? "" : each.work, .lies = each.lies});
  }
  not_done.targets = put_in_place(again, not_done.why);
}

/// The record's head: the companies that the plan names, and the folders of the work files and
/// of the targets as the site names them.
CommitHead head_of(const CommitPlan& plan, std::span<const std::string> work_paths,
                   std::span<const std::string> targets) {
  CommitHead head{
      .companies = plan.companies, .folders = folders_of(work_paths), .program = plan.program};
  for (std::string& folder : folders_of(targets)) {
    if (std::ranges::find(head.folders, folder) == head.folders.end())
      head.folders.push_back(std::move(folder));
  }
  return head;
}

}  // namespace

Exchange::Exchange(File& work, const File& target, std::string_view name)
    : work_(&work), target_(&target), name_(name) {}

Status Exchange::commit(std::span<Exchange> exchanges, const CommitPlan& plan, NotDone& not_done,
                        std::string& failed) {
  not_done = {};
  failed.clear();
  for (Exchange& exchange : exchanges) {
    if (Status status = exchange.prepare(); !status.ok()) {
      failed = exchange.path_.empty() ? exchange.name_ : exchange.path_;
      return status;
    }
  }
  if (exchanges.size() == 1) return exchanges.front().commit_alone(failed);
  return commit_recorded(exchanges, plan, not_done, failed);
}

Status Exchange::prepare() {
  if (Status status = resolve_name(name_, path_); !status.ok()) return status;
  work_path_ = work_->path_;
  // Nothing may be decided on a work file that something else has deleted or replaced.
  if (!work_->name_leads_here()) return std::errc::no_such_file_or_directory;
  if (Status status = where_file_lies(path_, lies_); !status.ok()) return status;
  // A rename cannot cross disks, and must not replace a link with the file.
  if (comparable_path(folder_of(work_path_) + ".") != comparable_path(folder_of(lies_) + "."))
    return std::errc::cross_device_link;
  if (!target_->is_open()) return {};
  if (target_->is_shared()) return kInUse;
  return copy_access_rights(*target_, *work_);
}

Status Exchange::commit_alone(std::string& failed) {
  failed = path_;
  work_->name_is_new_ = false;  // The rename alone puts it in place.
  if (Status status = work_->sync(); !status.ok()) return status;
  if (std::rename(work_path_.c_str(), lies_.c_str()) != 0) return Status::last();
  if (Status status = sync_folder_of(lies_); !status.ok()) {
    // The new file is in place, if perhaps not yet on the disk; it must not be deleted.
    std::ignore = work_->close();
    return status;
  }
  failed.clear();
  finish();
  return {};
}

Status Exchange::commit_recorded(std::span<Exchange> exchanges, const CommitPlan& plan,
                                 NotDone& not_done, std::string& failed) {
  std::vector<CommitEntry> entries;
  std::vector<std::string> work_paths, targets;
  const File* rights_from = nullptr;
  // The work files' contents and names reach the disk before the record has its name.
  for (Exchange& exchange : exchanges) {
    CommitEntry& entry = entries.emplace_back(CommitEntry{
        .target = exchange.path_, .work = name_in_folder(exchange.work_path_), .contents = {}});
    failed = exchange.work_path_;
    if (Status status = exchange.work_->flush(); !status.ok()) return status;
    if (Status status = exchange.work_->measure(entry.contents); !status.ok()) return status;
    exchange.work_->name_is_new_ = false;  // Its folder is synced below.
    if (Status status = exchange.work_->sync(); !status.ok()) return status;
    work_paths.push_back(exchange.work_path_);
    targets.push_back(exchange.path_);
    if (!rights_from && exchange.target_->is_open()) rights_from = exchange.target_;
  }
  for (const std::string& folder : folders_of(work_paths)) {
    failed = folder;
    if (Status status = sync_folder_of(folder); !status.ok()) return status;
  }

  failed = plan.record;
  CommitRecord record;
  const std::vector<ClearedRecord> clears(plan.clears.begin(), plan.clears.end());
  // Where nothing has changed yet the record is deleted; where it cannot be and has its name, it
  // stays, and so must every work file that it names: the change waits.
  const auto undo = [&](Status why) {
    if (record.remove().ok() || !record.is_there()) return why;
    record.keep();
    for (Exchange& exchange : exchanges) std::ignore = exchange.work_->close();
    for (const Exchange& exchange : exchanges) not_done.targets.push_back(exchange.path_);
    not_done.why = why;
    return Status(kUnfinished);
  };
  Status status = record.begin(plan.record, plan.staging, head_of(plan, work_paths, targets),
                               entries, clears, plan.closing, rights_from);
  if (status.ok()) status = record.complete();
  if (!status.ok()) return undo(status);

  // Decided: from here on the commit only goes forward, unless nothing has changed yet.
  failed = exchanges.front().path_;
  if (std::rename(exchanges.front().work_path_.c_str(), exchanges.front().lies_.c_str()) != 0)
    return undo(Status::last());
  failed.clear();
  std::vector<Placement> placements = {
      {.target = exchanges.front().path_, .work = {}, .lies = exchanges.front().lies_}};
  for (const Exchange& exchange : exchanges.subspan(1))
    placements.push_back(
        {.target = exchange.path_, .work = exchange.work_path_, .lies = exchange.lies_});
  not_done.targets = put_in_place(placements, not_done.why);
  if (!not_done.targets.empty()) put_in_place_again(placements, not_done);
  if (!not_done.targets.empty()) {
    record.keep();
    for (Exchange& exchange : exchanges) std::ignore = exchange.work_->close();
    return kUnfinished;
  }
  // A record that cannot be deleted, this one or one that it clears, names only files that are
  // in place: the next program tells of it.
  std::vector<Undeleted> undeleted;
  if (plan.site)
    std::ignore = clear_records(plan.clears, plan.record, entries, *plan.site, undeleted);
  std::ignore = record.remove();
  for (Exchange& exchange : exchanges) exchange.finish();
  return {};
}

void Exchange::finish() {
  work_->path_ = path_;
  work_->cache_->stop_deferring();
}

}  // namespace korvo::host
