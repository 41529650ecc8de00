// What the files of this folder share. Programs use report.h.
#pragma once

#include <optional>

#include "core/records/slots.h"
#include "terminal/entry/keys.h"
#include "terminal/report/layout/tables.h"
#include "terminal/report/report.h"

namespace korvo {

/// A line of labels that is being filled from the left.
struct LabelRow {
  size_t labels = 0;
  std::string line{};
};

struct ReportOutputState {
  Destination destination = Destination::none;
  ReportPage page;
  Result failure = Result::ok;

  ReportLayout layout;
  LabelRow label_row;

  // Of the print mode.
  PrinterCodes on_codes;
  PrinterCodes off_codes;

  std::string file_name;
  std::optional<OpenFile> file;  ///< Closed by the program loop at the latest.
  bool aux_port_on = false;
  bool screen_scrolls = false;

  std::optional<InterruptWatch> watch;  ///< From the start of a report.
  bool layout_printing = false;         ///< Then every line looks for an interruption.
  std::string abandoned_work_file;      ///< Deleted once the program that holds it has left.
};

ReportOutputState& report_state();

/// Lets go of the file or the auxiliary port until the next `start_report_output`.
void suspend_report_output();

}  // namespace korvo
