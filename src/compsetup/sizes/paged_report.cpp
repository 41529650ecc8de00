/*
 * Sends report lines to the chosen destination and starts a page with its heading once the count
 * of printed lines reaches 60; finish_report must follow the last line.
 */
#include "compsetup/sizes/paged_report.h"

#include <tuple>

#include "terminal/report/report.h"

namespace korvo {
namespace {

constexpr int kLinesPerPage = 60;

bool output(std::string_view line) {
  check_print_interrupt();
  report_page().line_width = static_cast<int>(line.size());
  return output_report_line(line) == Result::ok;
}

}  // namespace

PagedReport::PagedReport(Heading heading) : heading_(std::move(heading)) {
  start_report_output();
  report_page() = {};
  start_page();
}

bool PagedReport::print_report_line(std::string_view line) {
  return output(line) && (report_page().lines_printed < kLinesPerPage || start_page());
}

bool PagedReport::start_page() {
  // The count is still 0 before the first page, when there is no earlier one to finish.
  if (page_ > 0) finish_report_page();
  return std::ranges::all_of(heading_(++page_), output);
}

void finish_report() {
  end_report_output();
  std::ignore = close_report_destination();  // A failure has been shown, and nothing follows.
}

}  // namespace korvo
