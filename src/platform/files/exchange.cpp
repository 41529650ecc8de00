#include "platform/files/exchange.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <tuple>

#include "platform/files/cache.h"
#include "platform/files/commit_record.h"
#include "platform/names.h"

namespace korvo::host {
namespace {

/// Stations may be different users, who share their files through the group.
Status copy_access_rights(int from, int to) {
  struct stat facts {};
  if (fstat(from, &facts) != 0) return Status::last();
  constexpr auto kSameOwner = static_cast<uid_t>(-1);
  // Only root may give a file away, and only a member may choose the group.
  if (fchown(to, facts.st_uid, facts.st_gid) != 0)
    std::ignore = fchown(to, kSameOwner, facts.st_gid);
  if (fchmod(to, facts.st_mode & ACCESSPERMS) != 0 && errno != EPERM) return Status::last();
  return {};
}

}  // namespace

Exchange::Exchange(File& work, const File& target, std::string_view name)
    : work_(&work), target_(&target), name_(name) {}

Status Exchange::commit(std::span<Exchange> exchanges, std::string_view record_name,
                        std::vector<std::string>& not_done) {
  not_done.clear();
  for (Exchange& exchange : exchanges) {
    if (Status status = exchange.prepare(); !status.ok()) return status;
  }
  if (exchanges.size() == 1) return exchanges.front().commit_alone();
  return commit_recorded(exchanges, record_name, not_done);
}

Status Exchange::prepare() {
  if (Status status = resolve_absolute_name(name_, path_); !status.ok()) return status;
  if (Status status = resolve_absolute_name(work_->path_, work_path_); !status.ok()) return status;
  // Nothing may be decided on a work file that something else has deleted or replaced.
  if (!work_->name_leads_here()) return std::errc::no_such_file_or_directory;
  // The work file's name is put on the disk with the commit, or is gone after the rename.
  work_->name_is_new_ = false;
  if (!target_->is_open()) return {};
  if (target_->is_shared()) return kInUse;

  std::error_code error;
  if (std::filesystem::is_symlink(path_, error)) path_ = std::filesystem::canonical(path_, error);
  if (error) return static_cast<std::errc>(error.value());
  return copy_access_rights(target_->descriptor_, work_->descriptor_);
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

Status Exchange::commit_recorded(std::span<Exchange> exchanges, std::string_view record_name,
                                 std::vector<std::string>& not_done) {
  std::vector<CommitEntry> entries;
  std::vector<std::string> targets;
  for (const Exchange& exchange : exchanges) {
    struct stat facts {};
    if (fstat(exchange.work_->descriptor_, &facts) != 0) return Status::last();
    entries.push_back({exchange.work_path_, exchange.path_, facts.st_dev, facts.st_ino});
    targets.push_back(exchange.path_);
  }
  CommitRecord record;
  Status status = record.begin(record_name, entries);
  for (Exchange& exchange : exchanges) {
    if (status.ok()) status = exchange.work_->sync();
  }
  if (status.ok()) status = record.complete(folders_of(targets));
  if (!status.ok()) {
    std::ignore = record.remove();
    return status;
  }

  // Decided: from here on the commit only goes forward, unless nothing has changed yet.
  if (!put_in_place(entries.front(), Targets::held)) {
    status = Status::last();
    std::ignore = record.remove();
    return status;
  }
  std::vector<CommitEntry> waiting;
  for (const CommitEntry& entry : std::span(entries).subspan(1)) {
    if (!put_in_place(entry, Targets::held)) waiting.push_back(entry);
  }
  sync_target_folders(entries, waiting);
  if (!waiting.empty()) {
    record.keep();
    for (Exchange& exchange : exchanges) std::ignore = exchange.work_->close();
    for (const CommitEntry& entry : waiting) not_done.push_back(entry.target);
    return kUnfinished;
  }
  std::ignore = record.remove();  // One left behind names only work files that are gone.
  for (Exchange& exchange : exchanges) exchange.finish();
  return {};
}

void Exchange::finish() {
  work_->path_ = path_;
  work_->cache_->stop_deferring();
}

}  // namespace korvo::host
