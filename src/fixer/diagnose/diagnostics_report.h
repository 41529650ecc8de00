// The "Data File Diagnostics" report. On the screen it is one finding at a time, on the message
// row.
#pragma once

#include "fixer/diagnose/file_check.h"
#include "fixer/selection/selection.h"

namespace korvo::fixer {

class DiagnosticsReport {
 public:
  explicit DiagnosticsReport(const Selection& selection) : selection_(selection) {}

  /// Asks for the destination, if a report is wanted. False when the user steps back.
  [[nodiscard]] bool begin_diagnostics_report();
  void finish_diagnostics_report() const;

  /// Whether it has pages: it is wanted, and not on the screen.
  bool is_printed() const;
  bool identifies_records() const {
    return is_printed() && selection_.level == ReportLevel::detail;
  }

  /// Nothing unless it is printed.
  void print(std::initializer_list<std::string_view> lines);

  void print_file_line(int file, const FileHeader& header, int32_t dictionary_count);
  void print_no_problem();
  void print_bad_field(int32_t record, const FieldDescriptor& field, const FieldCheck& check);
  void print_detail_text(std::string_view text);
  void print_error_summary(const ErrorTally& tally);

 private:
  void print_finding(std::string_view text);
  void print_report_page_header();

  const Selection& selection_;
  int page_ = 0;
};

}  // namespace korvo::fixer
