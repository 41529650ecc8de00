// Shrinking one master file, together with everything that goes by its record numbers.
#pragma once

#include <functional>

#include "fixer/data_files.h"

namespace korvo::fixer {

struct ShrinkRequest {
  Company company;
  int file = 0;

  /// The companies of other applications whose records refer to this company's.
  std::vector<Company> affected{};
};

enum class ShrinkStage {
  making_work_files,
  checking_company,
  copying,
  renumbering,
  updating_dictionary
};

struct ShrinkListener {
  std::function<void(ShrinkStage)> on_stage = [](ShrinkStage) {};
  std::function<void()> on_progress = [] {};
};

struct [[nodiscard]] ShrinkOutcome : Outcome {
  /// The failure lies in the file itself, or its pair, and other files may still be shrunk.
  bool passed_over = false;
};

/// The file, its pair, its dependents and FR.DAT are all replaced or, after a failure, none is. The
/// new file has no key parts until it is reorganized.
ShrinkOutcome shrink_data_file(const ShrinkRequest& request, const ShrinkListener& listener = {});

/// The other applications that refer to `file`, or to any file, in the order of their table.
std::vector<Application> affected_applications(Application application, std::optional<int> file);

}  // namespace korvo::fixer
