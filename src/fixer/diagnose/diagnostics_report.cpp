/*
 * Writes the findings of a run either as a paged report or, when the screen is the destination, as
 * single messages that wait for a key. Headings, file lines and closing words pass through
 * `print`, which does nothing on the screen, while findings pass through `print_finding`, which
 * serves both. The report level decides which findings are let through. Output is started and
 * paused around each group of lines, so `begin_diagnostics_report` must have chosen the
 * destination first and `finish_diagnostics_report` must close it.
 */
#include "fixer/diagnose/diagnostics_report.h"

#include <csignal>
#include <tuple>

#include "terminal/entry/prompts.h"
#include "terminal/report/report.h"
#include "terminal/screen/output.h"

namespace korvo::fixer {
namespace {

constexpr int kPageLength = 66;
constexpr int kLineWidth = 79;
// A new page begins once this many lines are printed, which leaves six of the 66 free at the foot.
constexpr int kLinesPerPage = 60;

/// The screen is in use between the report's lines, so an auxiliary port must be switched off
/// there. A file stays open to the end.
void pause_output() {
  if (report_destination() != Destination::file) end_report_output();
}

}  // namespace

bool DiagnosticsReport::begin_diagnostics_report() {
  // Without a report there is nothing to ask, and the run goes ahead.
  if (selection_.level == ReportLevel::none) return true;
  if (!select_print_destination()) return false;
  report_page() = {kPageLength, kLineWidth};
  // Can be asked only now, since the answer depends on the destination just chosen.
  if (!is_printed()) return true;
  start_report_output();
  print_report_page_header();
  pause_output();
  return true;
}

void DiagnosticsReport::finish_diagnostics_report() const {
  if (selection_.level == ReportLevel::none) return;
  // `pause_output` has left a file open between the lines, so its output is ended here.
  if (report_destination() == Destination::file) end_report_output();
  std::ignore = close_report_destination();  // A failure has been shown.
}

bool DiagnosticsReport::is_printed() const {
  return selection_.level != ReportLevel::none && report_destination() != Destination::screen;
}

void DiagnosticsReport::print(std::initializer_list<std::string_view> lines) {
  if (!is_printed()) return;
  start_report_output();
  for (const std::string_view line : lines) {
    // Checked before each line, so a group may be split between pages, but no line is printed on a
    // full one.
    if (report_page().lines_printed >= kLinesPerPage) print_report_page_header();
    output_report_line(line);
  }
  pause_output();
}

void DiagnosticsReport::print_report_page_header() {
  // On the first page there is none before it to finish. `page_` grows in the title below, so
  // numbering starts at 1. The heading writes its lines directly, since `print` would start the
  // output again within itself. It takes nine lines, or ten with the field detail notice.
  if (page_ > 0) finish_report_page();
  const CompanyId id = selection_.company.id();
  const std::string rule = repeat_char('=', kLineWidth);
  output_report_line(" ");
  output_report_line(format_to_buffer("%29sData File Diagnostics%17sPage %3d", " ", " ", ++page_));
  output_report_line(format_to_buffer("%29s%s-%s", " ", kMasterCompany, kMakerName));
  output_report_line(" ");
  if (selection_.extended)
    output_report_line(format_to_buffer("%29sField Detail will be Specified.", " "));
  output_report_line(format_to_buffer("Application:%s", id.application));
  output_report_line(format_to_buffer("Company    :%s-%s", id.company, selection_.company_name));
  output_report_line(rule);
  output_report_line(
      selection_.level == ReportLevel::detail
          ? "File Name   :Record Number:Description of problem found: What 'Repair' will do"
          : "File Name");
  output_report_line(rule);
}

void DiagnosticsReport::print_file_line(int file, const FileHeader& header,
                                        int32_t dictionary_count) {
  // The header's counts stand beside the dictionary's, so that a difference shows on one line.
  const std::string counts =
      selection_.extended
          ? format_to_buffer(" NA:%6ld: TU:%6ld: TR:%6ld: HU:%6ld: FR:%6ld:", header.next_available,
                             header.total_used, header.total_records, header.highest_used,
                             dictionary_count)
          : format_to_buffer(" Total Records:%10ld: FR:%10ld:", header.total_records,
                             dictionary_count);
  print({" ", data_file(selection_.company.id(), file).name + counts});
}

void DiagnosticsReport::print_no_problem() {
  // Set flush right at column 70: the 17 characters get 53 blanks before them.
  print({format_to_buffer("%70s", "No Problem Found.")});
}

void DiagnosticsReport::print_bad_field(int32_t record, const FieldDescriptor& field,
                                        const FieldCheck& check) {
  // Printed at summary level too, since it comes before the test for detail.
  if (check.float_exceptions != 0)
    print({format_to_buffer("Signal %d caught ,code:%d: ", SIGFPE, check.float_exceptions)});
  if (selection_.level != ReportLevel::detail) return;
  // Both forms are ten wide, which keeps the columns in line.
  const std::string where = record == 0 ? "  Header  " : format_to_buffer("%10ld", record);
  // The problem is cut at 28 characters. "Bad char dn:123:,Primary Key" just fits, and a longer
  // field number would cost it the last letter.
  print_finding(format_to_buffer("%13r%s    %-28.28s      %-15.15s", ' ', where,
                                 problem_text(check, field, selection_.extended),
                                 action_text(check.verdict)));
}

void DiagnosticsReport::print_detail_text(std::string_view text) {
  if (selection_.level == ReportLevel::detail) print_finding(text);
}

void DiagnosticsReport::print_error_summary(const ErrorTally& tally) {
  if (selection_.level != ReportLevel::summary) return;
  for (const ErrorTally::FieldCount& field : tally.fields) {
    // The counts per field belong to the extended form. The totals below are given in both.
    if (!selection_.extended) break;
    print_finding(format_to_buffer(
        "             Dn:%5ld: Number of Occurences:%10ld:", field.number, field.occurrences));
  }
  print_finding(format_to_buffer(
      "             Number of records to Delete:%10ld: Errors Found:%10ld:", tally.deletes,
      tally.errors));
}

void DiagnosticsReport::print_finding(std::string_view text) {
  // The level is not looked at here: each caller has already tested it, or a run without a report
  // would stop at every finding.
  if (is_printed()) return print({text});
  show_notice(text);
  wait_for_return_key();
}

}  // namespace korvo::fixer
