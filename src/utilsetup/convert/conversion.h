// Bringing a company's data files and its FR.DAT up to date with its application's template.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/file_names.h"

namespace korvo {

struct ConversionProgress {
  using FileEvent = std::function<void(const FileName&)>;

  FileEvent converting = [](const FileName&) {};
  FileEvent emptying = [](const FileName&) {};
};

struct ConvertedFiles {
  std::vector<int> files;
  int with_damaged_keys = 0;
};

/// Every new file is written beside the old one, and they take their places together with the new
/// FR.DAT. Nothing after a failure, which has been shown and leaves the company as it was.
std::optional<ConvertedFiles> convert_company_data_files(const CompanyId& id,
                                                         const ConversionProgress& progress = {});

}  // namespace korvo
