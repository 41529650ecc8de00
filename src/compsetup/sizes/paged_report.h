#pragma once

#include <functional>

#include "compsetup/sizes/listings.h"

namespace korvo {

/// A report, to the destination that has been chosen, with a heading on every page.
class PagedReport {
 public:
  using Heading = std::function<Lines(int page)>;

  /// Prints the first heading.
  explicit PagedReport(Heading heading);

  /// False once the destination has failed, which has been shown.
  [[nodiscard]] bool print_report_line(std::string_view line);

 private:
  bool start_page();

  Heading heading_;
  int page_ = 0;
};

/// Ends the report and releases the destination, which shows its own failure.
void finish_report();

}  // namespace korvo
