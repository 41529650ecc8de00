#pragma once

#include "fixer/selection/selection.h"

namespace korvo::fixer {

/// Shrinks the selected files, from the question about other applications to the closing message.
void shrink_data_files(const Selection& selection);

}  // namespace korvo::fixer
