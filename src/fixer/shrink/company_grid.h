// Asking which companies of other applications refer to the files that are to be shrunk.
#pragma once

#include "fixer/data_files.h"

namespace korvo::fixer {

/// A row of ten companies for each application. Nothing when the user leaves the first field.
std::optional<std::vector<Company>> show_affected_applications(
    std::span<const Application> applications);

}  // namespace korvo::fixer
