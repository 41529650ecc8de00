// The disks on which files lie, named as the host's own tools name them: by where each is mounted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace korvo::host {

struct Disk {
  std::uint64_t device = 0;
  std::string mount_point;  ///< The highest folder above the file that is still on this disk.
};

/// The disk that holds the file `name`, or would hold it if it is new: that of its folder, or of
/// the folder of the file that it leads to if it is a link.
Status disk_of(std::string_view name, Disk& disk);

}  // namespace korvo::host
