// The dialogue in which the user chooses where a report goes.
#include "core/file_names.h"
#include "core/process/leaving.h"
#include "core/records/probe.h"
#include "terminal/entry/prompts.h"
#include "terminal/report/printer_port.h"
#include "terminal/report/report_state.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr Location kHere = Location::print_destination;
constexpr int kRetriesWhenWaiting = 32767;

// The columns follow from the wording of the prompts, as each field lies in the blanks after it.
// "Do You Want To Wait" fills columns 0 to 18, so its answer stands at 20. New wording needs a new
// column.
constexpr int kDestinationColumn = 53;
constexpr int kDeleteColumn = 29;
constexpr Field kPrinterField{.row = kPromptRow, .col = 12, .length = 2, .upper_case = true};
constexpr Field kWaitField{.row = kPromptRow, .col = 20, .upper_case = true};
constexpr Field kFileNameField{.row = kPromptRow, .col = 10, .length = 50};

/// Nothing for plain print. Mode 0 is compressed print.
using PrintMode = std::optional<int>;

template <class... Args>
void prompt(Format<Args...> format, const Args&... arguments) {
  print_at(clear_line(kPromptRow), 0, Attr::normal, format, arguments...);
}

bool wants_to_wait() {
  prompt("Do You Want To Wait   (Y/N)");
  std::string answer;
  ask_field(kWaitField, answer, shared_help('T'));
  // Anything but Y counts as no, an empty answer included; the question is not repeated.
  return answer == "Y";
}

bool open_printer_or_wait(int printer) {
  // The first round makes a single attempt. Once the user agrees to wait, each round makes up to
  // 32767 more with a delay before each, then shows the error and asks again.
  for (int retries = 0;; retries = kRetriesWhenWaiting) {
    Result result = open_printer(printer);
    for (; result != Result::ok && retries > 0; --retries) {
      short_delay_or_exit();
      result = open_printer(printer);
    }
    if (result == Result::ok) return true;
    show_error(kHere, result, printer_device_name(printer, common().os_type));
    if (!wants_to_wait()) return false;
  }
}

bool load_mode_codes(int printer, PrintMode mode) {
  // Plain print leaves the codes in the report state as they are.
  if (!mode) return true;
  OpenFile file;
  PrinterRecord record;
  Result result = open_record_file(config_file(), OpenMode::shared, file);
  if (result == Result::ok) result = read_record(record, printer_record_number(printer), file);
  // Released before `show_error`, which may have to open the message file while the number of open
  // files is limited.
  file.reset();
  report_state().on_codes = record.on_codes[*mode];
  report_state().off_codes = record.off_codes[*mode];
  return show_error(Location::report_start, result, config_file().name) == Result::ok;
}

std::string mode_text(PrintMode mode) {
  if (!mode) return "";
  return *mode == 0 ? " Compressed" : format_to_buffer(" Mode %d", *mode);
}

std::optional<int> ask_printer_number() {
  for (;; show_error(kHere, Result::invalid_entry)) {
    prompt("Printer No.    (0-%d)", common().highest_printer_number);
    std::string entry;
    if (ask_field(kPrinterField, entry, shared_help('N')) == FieldExit::back) return std::nullopt;
    const int printer = decimal_value(entry);
    // The two-character field keeps the number below 100. An empty entry passes the digit test,
    // since `all_of` holds for an empty range.
    if (std::ranges::all_of(trim(entry), is_digit) && printer <= common().highest_printer_number)
      return printer;
  }
}

bool choose_printer(PrintMode mode) {
  // With a highest number of 0 or 1, printer 0 is taken without a question, and it is not opened
  // here.
  if (common().highest_printer_number <= 1) {
    prompt("Printer Selected%s.", mode_text(mode));
    return load_mode_codes(0, mode);
  }
  while (const auto printer = ask_printer_number()) {
    // If the codes cannot be loaded or the user will not wait, the number is asked again. Only
    // stepping back from that question gives up the printer.
    if (!load_mode_codes(*printer, mode) || !open_printer_or_wait(*printer)) continue;
    prompt("Printer %d Selected%s.", *printer, mode_text(mode));
    return true;
  }
  return false;
}

bool may_write(const std::string& name) {
  const Result result = probe_record_file(name, OpenMode::exclusive);
  // No such file means that the name is free, so there is nothing to confirm. Any other failure is
  // shown and refuses the name.
  if (result == Result::not_found) return true;
  if (show_error(kHere, result, name) != Result::ok) return false;
  prompt("File already exists - Delete   (Y/N)");
  // Stepping back yields no letter, which differs from 'Y' and so keeps the existing file.
  return ask_letter(kPromptRow, kDeleteColumn, "YN", shared_help('E'), {}, kHere) == 'Y';
}

bool create_empty(const std::string& name) {
  OpenFile file;
  Result result = create_record_file(name, CreateMode::typed, file);
  // A failure to close counts like a failure to create. Only the name is kept for the report, not
  // the open file.
  if (result == Result::ok) result = file.close();
  return show_error(kHere, result, name) == Result::ok;
}

bool choose_file() {
  // The entry outlives the rounds, so a refused name is still in the field to be corrected.
  for (std::string entry;;) {
    prompt("File Name");
    if (ask_field(kFileNameField, entry, shared_help('F')) == FieldExit::back) return false;
    const std::string name(trim(entry));
    if (name.empty()) {
      show_error(kHere, Result::invalid_entry);
    } else if (may_write(name) && create_empty(name)) {
      report_state().file_name = name;
      prompt("File %s Selected.", name);
      return true;
    }
  }
}

bool choose(Destination destination, int mode) {
  switch (destination) {
    case Destination::screen: prompt("Screen Selected."); return true;
    case Destination::aux_port: prompt("Aux Port Selected."); return true;
    case Destination::printer: return choose_printer(std::nullopt);
    case Destination::printer_in_mode: return choose_printer(mode);
    case Destination::file: return choose_file();
    case Destination::none: break;
  }
  return false;
}

}  // namespace

bool select_print_destination() {
  ReportOutputState& state = report_state();
  // Reset before the first question and set again only after a choice has succeeded, so stepping
  // back leaves no destination behind.
  state.destination = Destination::none;
  state.failure = Result::ok;
  state.page.lines_printed = 0;
  for (;;) {
    prompt("Select- Screen,Printer,Compressed,Aux Port,File,Mode   (S,P,C,A,F,Mode(0-9))");
    const auto letter =
        ask_letter(kPromptRow, kDestinationColumn, "SPCAF0123456789", shared_help('P'), "P", kHere);
    if (!letter) break;
    const bool is_mode = is_digit(*letter);
    // A letter is converted straight to `Destination`, so each letter offered must be the value of
    // an enumerator. The digit '7' becomes `printer_in_mode` with mode 7, while letters pass mode
    // 0.
    const auto destination = is_mode ? Destination::printer_in_mode : Destination{*letter};
    // A choice that was abandoned or failed leads back to the list of destinations, not out of the
    // dialogue.
    if (!choose(destination, is_mode ? *letter - '0' : 0)) continue;
    state.destination = destination;
    return true;
  }
  clear_line(kPromptRow);
  return false;
}

}  // namespace korvo
