#pragma once

#include <vector>

#include "terminal/report/layout/tables.h"

namespace korvo {

struct ReportSection {
  LayoutHeading heading;
  LayoutLabelColumns labels;  ///< One label at offset 0, unless the section says otherwise.
  std::vector<ReportItem> items;
};

/// From the layout file or, without one, from the items in memory. Shows its failure.
Result read_report_section(int number, ReportSection& section);

}  // namespace korvo
