#include "platform/files/exchange.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <tuple>

#include "platform/files/cache.h"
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

/// A name for a second name of `target`. One left by an exchange whose undo failed may be all
/// that is left of an older file, so only a name that `target` itself holds is taken over.
std::string free_second_name(const std::string& wanted, const std::string& target) {
  std::string name = wanted;
  std::error_code error;
  for (int n = 1;
       std::filesystem::exists(name, error) && !std::filesystem::equivalent(name, target, error);
       ++n) {
    name = wanted + std::to_string(n);
  }
  unlink(name.c_str());
  return name;
}

}  // namespace

Exchange::Exchange(File& work, const File& target, std::string_view name)
    : work_(&work), target_(&target), name_(name) {}

Status Exchange::commit(std::span<Exchange> exchanges) {
  Status status;
  for (Exchange& exchange : exchanges) {
    if (status.ok()) status = exchange.prepare();
  }
  for (Exchange& exchange : exchanges) {
    if (status.ok()) status = exchange.rename_over_target();
  }
  for (Exchange& exchange : exchanges) {
    if (status.ok()) status = sync_folder_of(exchange.path_);
  }
  for (Exchange& exchange : exchanges) exchange.finish(status.ok());
  return status;
}

Status Exchange::prepare() {
  if (Status status = resolve_name(name_, path_); !status.ok()) return status;
  work_->name_is_new_ = false;
  if (!target_->is_open()) return work_->sync();
  if (target_->is_shared()) return kInUse;

  std::error_code error;
  if (std::filesystem::is_symlink(path_, error)) path_ = std::filesystem::canonical(path_, error);
  if (error) return static_cast<std::errc>(error.value());
  if (Status status = copy_access_rights(target_->descriptor_, work_->descriptor_); !status.ok())
    return status;
  if (Status status = work_->sync(); !status.ok()) return status;

  const std::string kept = free_second_name(work_->path_ + ".OLD", path_);
  if (link(path_.c_str(), kept.c_str()) == 0) {
    kept_path_ = kept;
  } else if (errno != EPERM && errno != EOPNOTSUPP) {  // Some file systems have no second names.
    return Status::last();
  }
  return {};
}

Status Exchange::rename_over_target() {
  renamed_ = std::rename(work_->path_.c_str(), path_.c_str()) == 0;
  return renamed_ ? Status() : Status::last();
}

void Exchange::undo() {
  if (!target_->is_open()) {
    unlink(path_.c_str());
  } else if (!kept_path_.empty()) {
    std::rename(kept_path_.c_str(), path_.c_str());
  }
  // Should that rename have failed, the second name is all that is left of the old file.
  kept_path_.clear();
}

void Exchange::finish(bool committed) {
  if (committed) {
    work_->path_ = path_;
    work_->cache_->stop_deferring();
  } else if (renamed_) {
    undo();
  }
  if (!kept_path_.empty()) unlink(kept_path_.c_str());
}

}  // namespace korvo::host
