#include "platform/files/disk.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/files/commit_site.h"
#include "platform/names.h"

namespace korvo::host {

Status disk_of(std::string_view name, Disk& disk) {
  std::string path, lies;
  if (Status status = resolve_name(name, path); !status.ok()) return status;
  // A link to a file that is not there still leads to a folder, where one is.
  if (Status status = where_file_lies(path, lies); !status.ok() && status != kLeadsNowhere)
    return status;
  std::error_code failed;
  std::filesystem::path folder = std::filesystem::canonical(folder_of(lies) + ".", failed);
  if (failed) return static_cast<std::errc>(failed.value());

  struct stat facts {};
  if (stat(folder.c_str(), &facts) != 0) return Status::last();
  for (std::filesystem::path above = folder.parent_path(); above != folder;
       folder = above, above = folder.parent_path()) {
    struct stat up {};
    if (stat(above.c_str(), &up) != 0 || up.st_dev != facts.st_dev) break;
  }
  disk = {facts.st_dev, folder.string()};
  return {};
}

}  // namespace korvo::host
