#pragma once

#include "fixer/selection/selection.h"

namespace korvo::fixer {

/// Diagnoses or repairs the selected files, from the choice of a destination to the closing words.
void diagnose_or_repair_files(Selection& selection);

}  // namespace korvo::fixer
