#include "platform/files/exchange.h"

#include <cstdio>
#include <filesystem>
#include <tuple>

#include "platform/files/cache.h"
#include "platform/files/commit_record.h"
#include "platform/names.h"

namespace korvo::host {

Exchange::Exchange(File& work, const File& target, std::string_view name)
    : work_(&work), target_(&target), name_(name) {}

Status Exchange::commit(std::span<Exchange> exchanges, const CommitPlan& plan,
                        std::vector<std::string>& not_done) {
  not_done.clear();
  for (Exchange& exchange : exchanges) {
    if (Status status = exchange.prepare(); !status.ok()) return status;
  }
  if (exchanges.size() == 1) return exchanges.front().commit_alone();
  return commit_recorded(exchanges, plan, not_done);
}

Status Exchange::prepare() {
  if (Status status = resolve_name(name_, path_); !status.ok()) return status;
  work_path_ = work_->path_;
  // Nothing may be decided on a work file that something else has deleted or replaced.
  if (!work_->name_leads_here()) return std::errc::no_such_file_or_directory;
  // The work file's name is put on the disk with the commit, or is gone after the rename.
  work_->name_is_new_ = false;
  if (!target_->is_open()) return {};
  if (target_->is_shared()) return kInUse;

  std::error_code error;
  if (std::filesystem::is_symlink(path_, error)) path_ = std::filesystem::canonical(path_, error);
  if (error) return static_cast<std::errc>(error.value());
  return copy_access_rights(*target_, *work_);
}

Status Exchange::commit_alone() {
  if (Status status = work_->sync(); !status.ok()) return status;
  if (std::rename(work_path_.c_str(), path_.c_str()) != 0) return Status::last();
  if (Status status = sync_folder_of(path_); !status.ok()) {
    // The new file is in place, if perhaps not yet on the disk; it must not be deleted.
    std::ignore = work_->close();
    return status;
  }
  finish();
  return {};
}

Status Exchange::commit_recorded(std::span<Exchange> exchanges, const CommitPlan& plan,
                                 std::vector<std::string>& not_done) {
  std::vector<CommitEntry> entries;
  std::vector<std::string> names;
  const File* rights_from = nullptr;
  for (const Exchange& exchange : exchanges) {
    CommitEntry& entry =
        entries.emplace_back(CommitEntry{.work = exchange.work_path_, .target = exchange.path_});
    if (Status status = exchange.work_->flush(); !status.ok()) return status;
    if (Status status = measure_contents(exchange.work_->descriptor_, entry.size, entry.digest);
        !status.ok())
      return status;
    names.push_back(exchange.path_);
    names.push_back(exchange.work_path_);
    if (!rights_from && exchange.target_->is_open()) rights_from = exchange.target_;
  }
  names.emplace_back(plan.record);

  CommitRecord record;
  Status status = record.begin(plan.record, entries, plan.clears, rights_from);
  for (Exchange& exchange : exchanges) {
    if (status.ok()) status = exchange.work_->sync();
  }
  if (status.ok()) status = record.complete(folders_of(names));
  if (!status.ok()) {
    std::ignore = record.remove();
    return status;
  }

  // Decided: from here on the commit only goes forward, unless nothing has changed yet.
  if (!put_in_place(entries.front())) {
    status = Status::last();
    std::ignore = record.remove();
    return status;
  }
  std::vector<CommitEntry> waiting;
  for (const CommitEntry& entry : std::span(entries).subspan(1)) {
    if (!put_in_place(entry)) waiting.push_back(entry);
  }
  sync_target_folders(entries, waiting);
  if (!waiting.empty()) {
    record.keep();
    for (Exchange& exchange : exchanges) std::ignore = exchange.work_->close();
    for (const CommitEntry& entry : waiting) not_done.push_back(entry.target);
    return kUnfinished;
  }
  if (plan.site) clear_records(plan.clears, *plan.site);
  std::ignore = record.remove();  // One left behind names only work files that are gone.
  for (Exchange& exchange : exchanges) exchange.finish();
  return {};
}

void Exchange::finish() {
  work_->path_ = path_;
  work_->cache_->stop_deferring();
}

}  // namespace korvo::host
