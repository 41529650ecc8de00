// Brings the selected files of a company back from a backup.
//
// Each file is put together in a work file. When all of them are whole, they replace the company's
// own in one commit, with FR.DAT brought in line. So wherever the run ends, the company is as it
// was or restored.
#pragma once

#include <functional>

#include "filemaint/backup/volume.h"

namespace korvo {

enum class RestoreState { restoring, restored, not_restored };

struct RestoreDialogue {
  /// False when the user quits. No file is open on the drive meanwhile.
  std::function<bool(int disk)> ask_for_disk = [](int) { return true; };

  std::function<void(int code, RestoreState)> on_progress = [](int, RestoreState) {};

  /// FR.DAT came back, and with it the files that follow.
  std::function<void(const BackupTable&)> on_new_table = [](const BackupTable&) {};

  // Around the last step, which brings FR.DAT in line with the data files.
  std::function<void()> on_rebuilding = [] {};
  std::function<void()> on_rebuilt = [] {};
};

/// The key parts come back empty and marked damaged, for Reorganize to rebuild.
RunEnd restore_files(const BackupSelection& selection, const RestoreDialogue& dialogue = {});

/// Only DS.DAT and FR.DAT, and of those only the ones that the company has lost.
RunEnd restore_missing_dictionaries(const BackupSelection& selection,
                                    const RestoreDialogue& dialogue = {});

}  // namespace korvo
