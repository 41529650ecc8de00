// Printing the sections of a layout, between `start_report_output` and `end_report_output`.
#pragma once

#include "core/process/reporting.h"
#include "terminal/report/layout/field_text.h"

namespace korvo {

enum class Content {
  values,
  test_pattern,  ///< Every field is filled with X, for lining the paper up.
  nothing,       ///< The lines, or the label, stay blank.
  blank_line,    ///< One, in place of the section.
};

struct SectionOptions {
  int label_line = 1;  ///< A row of labels is printed line by line, with a call for each label.
  Content content = Content::values;
  SignForm sign{};
  bool interruptible = true;
};

/// Prints a whole section, or adds one label's line and prints the row once it is full. Fails when
/// the section cannot be read or the report has failed. A field whose value cannot be found is
/// reported and left out.
Reported print_report_heading(int section, const SectionOptions& options = {});

}  // namespace korvo
