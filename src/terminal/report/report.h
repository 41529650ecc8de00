// Reports, written line by line to the destination that the user chooses:
//
//   if (!select_print_destination()) return;
//   start_report_output();
//   for (...) if (output_report_line(line) != Result::ok) break;
//   end_report_output();
//   return close_report_destination();
//
// The first failure is shown in a window, and it sticks: nothing more is written, and every call up
// to and including `close_report_destination` returns it. A spooler may refuse a job at its very
// end, so only that last result says that the report was printed.
#pragma once

#include <string_view>

#include "core/process/reporting.h"

namespace korvo {

enum class Destination : char {
  none = 0,  ///< Lines are counted and go nowhere.
  screen = 'S',
  printer = 'P',
  printer_in_mode = 'C',
  aux_port = 'A',
  file = 'F',
};

/// The program sets the measures, and decides by `lines_printed` where its pages end.
struct ReportPage {
  int length = 66;
  int line_width = 80;  ///< Of the blank lines that fill a page, and of a layout's lines.
  int lines_printed = 0;
  bool ends_with_form_feed = false;  ///< In place of blank lines.
};

ReportPage& report_page();
Destination report_destination();

/// Asks on the prompt row. False when the user steps back.
[[nodiscard]] bool select_print_destination();

Reported start_report_output();

/// On the screen, waits for a key after every twenty lines.
Reported output_report_line(std::string_view line);

Reported finish_report_page();

/// The destination stays chosen for another report.
Reported end_report_output();

/// Finishes the page and releases the destination. After a screen report the screen is blank.
Result close_report_destination();

/// Looks at the keys typed during a report. 'S' offers to abort it, which leaves the program.
void check_print_interrupt();

/// Gives up whatever a program left chosen or open, and forgets its measures. Waits for nothing.
void reset_report_output();

}  // namespace korvo
