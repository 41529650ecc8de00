#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "harness/scratch.h"

namespace korvo::test {

/// A folder that is also mounted read-only elsewhere, as a snapshot or a write-protected archive
/// is: what the test puts into `writable` is read, and never written, through `path`. Only root
/// may mount; `refusal` says why the mount failed, and is empty once it stands.
class ReadOnlyDisk {
 public:
  ReadOnlyDisk() {
    std::filesystem::create_directories(writable(""));
    std::filesystem::create_directories(path(""));
    if (::mount(writable("").c_str(), path("").c_str(), nullptr, MS_BIND, nullptr) != 0) {
      refusal_ = std::strerror(errno);
    } else if (::mount(nullptr, path("").c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                       nullptr) != 0) {
      refusal_ = std::strerror(errno);
      ::umount2(path("").c_str(), MNT_DETACH);
    }
  }
  ReadOnlyDisk(const ReadOnlyDisk&) = delete;
  ReadOnlyDisk& operator=(const ReadOnlyDisk&) = delete;
  ~ReadOnlyDisk() {
    if (refusal_.empty()) ::umount2(path("").c_str(), MNT_DETACH);
  }

  const std::string& refusal() const { return refusal_; }

  std::string writable(const std::string& name) const { return folder_.path("writable/" + name); }
  std::string path(const std::string& name) const { return folder_.path("mounted/" + name); }

 private:
  ScratchFolder folder_;
  std::string refusal_;
};

}  // namespace korvo::test
