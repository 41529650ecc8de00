#pragma once

#include <filesystem>
#include <string>

namespace korvo::test {

/// Drive A of a site, whose disks are folders that take turns at being FLOPPY/.
class Drive {
 public:
  /// A disk that was never in the drive is empty.
  void insert(int disk) {
    namespace fs = std::filesystem;
    fs::rename("FLOPPY", shelf(inserted_));
    fs::create_directory(shelf(disk));
    fs::rename(shelf(disk), "FLOPPY");
    inserted_ = disk;
  }

  /// Where a file of a disk is now.
  std::string path(int disk, const std::string& name) const {
    return (disk == inserted_ ? "FLOPPY" : shelf(disk)) + '/' + name;
  }

  /// Whether the process has a file open on the disk in the drive.
  static bool is_held_by(const std::string& process) {
    namespace fs = std::filesystem;
    std::error_code closed_meanwhile;
    for (const auto& handle : fs::directory_iterator("/proc/" + process + "/fd")) {
      if (fs::read_symlink(handle, closed_meanwhile).parent_path().filename() == "FLOPPY")
        return true;
    }
    return false;
  }

 private:
  static std::string shelf(int disk) { return "DISK" + std::to_string(disk); }

  int inserted_ = 1;
};

}  // namespace korvo::test
