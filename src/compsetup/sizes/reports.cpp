/*
 * Runs the two print reports from the user's choices to the last line. Each has the print
 * destination chosen before it creates a PagedReport, whose constructor already prints, and calls
 * finish_report afterwards. For file sizes, select_sized_company supplies the company and its
 * questions. For error messages, the message file is opened first, because its header sets the
 * highest number that the form accepts.
 */
#include "compsetup/sizes/reports.h"

#include "compsetup/sizes/paged_report.h"
#include "compsetup/sizes/sized_company.h"
#include "core/base/numbers.h"
#include "terminal/report/report.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr Field kFromField{.row = 6, .col = 27, .length = 3};
constexpr Field kToField{.row = 7, .col = 27, .length = 3};
constexpr Field kDetailField{.row = 9, .col = 26, .upper_case = true};

void print_questions(const SizedCompany& company) {
  PagedReport report(
      [&](int page) { return file_sizes_heading(company.id, company.record, page); });
  for (const SizeQuestionRecord& question : company.questions) {
    if (!report.print_report_line(file_sizes_line(question))) break;
  }
}

bool report_on_company(const SizedCompany& company) {
  // False makes select_sized_company ask for the company again, so giving up the destination does
  // not end the dialogue.
  if (!select_print_destination()) return false;
  // A company without questions gets no heading either, but its destination is still released
  // below.
  if (!company.questions.empty()) print_questions(company);
  finish_report();
  return true;
}

struct MessageSelection {
  int first = 1;
  int last = 0;
  MessageDetail detail = MessageDetail::first_line;
};

std::string number_entry(int number) { return format_long_with_sign(number, 4).substr(0, 3); }

void paint_message_form(int highest) {
  const std::string limit = number_entry(highest);
  print_at(kFromField.row, 0, Attr::normal, "Error Message Number  From%c    (1-%.3s)",
           vertical_line(), limit);
  print_at(kToField.row, 0, Attr::normal, "                      To  %c    (1-%.3s)",
           vertical_line(), limit);
  print_at(kDetailField.row, 0, Attr::normal, "Print Detail Descriptions   (Y/N)");
}

/// Ends with the print destination chosen.
std::optional<MessageSelection> select_messages(int highest) {
  constexpr auto kUnchecked = FieldStep::Forward::unchecked;
  const auto number_step = [highest](std::string& entry, const Field& field) {
    const auto accept = [&entry, highest] {
      // If the highest number is 0, no entry can pass this test.
      const int number = decimal_value(entry);
      return number >= 1 && number <= highest ? Move::next() : reject();
    };
    return field_step(entry, {.field = field, .accept = accept, .forward = kUnchecked});
  };
  std::string from = number_entry(1);
  std::string to = number_entry(highest);
  std::string detail;
  const FieldStep detail_step{
      .field = kDetailField,
      .prepare = [&] { detail.clear(); },
      .accept = [&] { return detail == "Y" || detail == "N" ? Move::next() : reject(); },
      .forward = kUnchecked};

  paint_message_form(highest);
  // The steps keep references to the entries above, which therefore have to outlive the form.
  // Declining a destination leads back to the detail question.
  const FormEnd end = run_form(
      {number_step(from, kFromField), number_step(to, kToField), field_step(detail, detail_step),
       [] { return select_print_destination() ? Move::next() : Move::back(); }});
  if (end != FormEnd::completed) return std::nullopt;
  // A field that was passed over may still hold a number that has been refused.
  return MessageSelection{
      std::max(decimal_value(from), 1), std::min(decimal_value(to), highest),
      detail == "Y" ? MessageDetail::with_explanation : MessageDetail::first_line};
}

/// Returns the failure of reading; the destination shows its own.
Result print_messages(Slot file, const MessageSelection& selection, PagedReport& report) {
  // With From 20 and To 10 the loop does not run, and the report consists of its heading.
  for (int number = selection.first; number <= selection.last; ++number) {
    Lines lines;
    // The lines of a message are gathered before the first is printed, so a message whose
    // explanation cannot be read leaves no partial text in the report.
    if (auto result = list_message(file, number, selection.detail, lines); result != Result::ok)
      return result;
    if (!std::ranges::all_of(lines, [&](auto& line) { return report.print_report_line(line); }))
      break;
  }
  return Result::ok;
}

}  // namespace

void print_file_sizes() { select_sized_company(report_on_company); }

void print_error_messages() {
  OpenFile file;
  MessageFileHeader header;
  Result result = open_record_file(message_file(), OpenMode::shared, file);
  // Record 0 is the header; the messages start at 1.
  if (result == Result::ok) result = read_record(header, 0, file);
  if (result == Result::ok) {
    const auto selection = select_messages(last_message_number(header));
    // No report has been started yet, so there is none to finish.
    if (!selection) return;
    PagedReport report(error_messages_heading);
    result = print_messages(file, *selection, report);
    // Also reached after a failed read, so that the report is ended before the error is shown.
    finish_report();
  }
  show_error(result, message_file().name);
}

}  // namespace korvo
