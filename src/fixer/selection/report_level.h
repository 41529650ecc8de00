// The questions about how much is to be reported. Nothing when the user leaves the field.
#pragma once

#include "fixer/selection/selection.h"

namespace korvo::fixer {

std::optional<ReportLevel> ask_summary_or_detail();

/// For a repair, which by default has no report.
std::optional<ReportLevel> ask_report_option();

}  // namespace korvo::fixer
