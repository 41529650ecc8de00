#include "platform/files/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <optional>

#include "platform/files/commit_site.h"
#include "platform/names.h"

namespace korvo::host {
namespace {

/// A bind mount, as of a folder mounted read-only elsewhere, is a mount of its own on the same
/// device.
struct Mount {
  std::uint64_t device = 0;
  std::optional<std::uint64_t> id;

  bool operator==(const Mount&) const = default;
};

Status mount_of(const std::filesystem::path& folder, Mount& mount) {
  struct statx facts {};
  if (statx(AT_FDCWD, folder.c_str(), 0, STATX_MNT_ID, &facts) != 0) return Status::last();
  mount.device = makedev(facts.stx_dev_major, facts.stx_dev_minor);
  if ((facts.stx_mask & STATX_MNT_ID) != 0) mount.id = facts.stx_mnt_id;
  return {};
}

}  // namespace

Status disk_of(std::string_view name, Disk& disk) {
  std::string path, lies;
  if (Status status = resolve_name(name, path); !status.ok()) return status;
  // A link to a file that is not there still leads to a folder, where one is.
  if (Status status = where_file_lies(path, lies); !status.ok() && status != kLeadsNowhere)
    return status;
  std::error_code failed;
  std::filesystem::path folder = std::filesystem::canonical(folder_of(lies) + ".", failed);
  if (failed) return static_cast<std::errc>(failed.value());

  Mount facts;
  if (Status status = mount_of(folder, facts); !status.ok()) return status;
  for (std::filesystem::path above = folder.parent_path(); above != folder;
       folder = above, above = folder.parent_path()) {
    Mount up;
    if (!mount_of(above, up).ok() || !(up == facts)) break;
  }
  disk = {facts.device, folder.string()};
  return {};
}

}  // namespace korvo::host
