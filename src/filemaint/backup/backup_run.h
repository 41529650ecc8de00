// Copies the selected files of a company onto as many disks as they take.
#pragma once

#include <functional>

#include "filemaint/backup/volume.h"

namespace korvo {

struct BackupDialogue {
  /// Asks for a disk to write on; false for Escape. No file is open on the drive meanwhile.
  std::function<bool(int disk)> ask_for_disk = [](int) { return true; };
  std::function<void(int code)> on_start = [](int) {};
  std::function<void(int code)> on_complete = [](int) {};
};

RunEnd back_up_files(const BackupSelection& selection, const BackupTable& table,
                     const BackupDialogue& dialogue = {});

}  // namespace korvo
