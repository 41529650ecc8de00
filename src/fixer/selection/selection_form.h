// The dialogue that leads from a mode to its work.
#pragma once

#include "fixer/selection/selection.h"

namespace korvo::fixer {

void show_fixer_screen(const Selection& selection);

/// Returns when a diagnosis or repair has run, or the user leaves the first field.
void select_application_company_files(Selection& selection);

}  // namespace korvo::fixer
