/*
 * Repeats one cycle: list the printers, let the user pick one, edit a copy of its record and write
 * the copy back to that printer or to all. The configuration file stays open throughout; if it
 * cannot be opened, control goes to P00 instead. Nothing is written unless edit_printer_definition
 * has returned true.
 */
#include "utilsetup/printer/specify_printer.h"

#include "core/file_names.h"
#include "core/process/switching.h"
#include "runtime/form.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/frame.h"
#include "utilsetup/configuration/config_file.h"
#include "utilsetup/configuration/help_topics.h"
#include "utilsetup/printer/printer_definition.h"

namespace korvo {
namespace {

constexpr int kHeadingRow = 2;
constexpr int kFirstListRow = 4;
constexpr int kPrintersPerColumn = 16;
constexpr int kColumnWidth = 40;
constexpr int kNumberColumn = 2;
constexpr int kBarColumn = 7;
constexpr Field kAllPrintersField{.row = kPromptRow, .col = 37, .upper_case = true};

bool succeeded(Result result) { return show_error(result, config_file().name) == Result::ok; }

int highest_printer() { return std::min(common().highest_printer_number, kPrinterCount - 1); }

void show_heading(int left) {
  print_at(kHeadingRow, left, Attr::normal, "Printer%cName", vertical_line());
  print_at(kHeadingRow + 1, left, Attr::normal, "%7r%c%21r", horizontal_line(), vertical_line(),
           horizontal_line());
}

// Fills columns of 16 from top to bottom: printer 17 goes to row 4 + 1 = 5 with its left edge at
// 40. A printer that cannot be read keeps its number without a name, and only the first failure is
// reported, after the list is complete.
void show_printer_list(const ConfigFile& config) {
  paint_screen();
  Result first_failure = Result::ok;
  for (int number = 0; number <= highest_printer(); ++number) {
    const int row = kFirstListRow + number % kPrintersPerColumn;
    const int left = number / kPrintersPerColumn * kColumnWidth;
    if (row == kFirstListRow) show_heading(left);
    print_at(row, left + kNumberColumn, Attr::high, "%3d", number);
    print_at(row, left + kBarColumn, Attr::normal, "%c", vertical_line());

    PrinterRecord printer;
    const Result result = config.read_printer(printer, number);
    if (result == Result::ok) print_text_at(row, left + kBarColumn + 1, Attr::high, printer.name);
    if (first_failure == Result::ok) first_failure = result;
  }
  show_error(first_failure, config_file().name);
}

/// Returns the number of the printer that was read.
int choose_printer(const ConfigFile& config, PrinterRecord& printer) {
  for (;;) {
    // The select line's result is one higher than the printer number, since printers count from 0.
    const int number = run_select_line({"#"}, SelectType::program_menu) - 1;
    if (number > highest_printer()) {
      show_error(Result::invalid_entry);
    } else if (succeeded(config.read_printer(printer, number))) {
      return number;
    }
  }
}

/// The definition is confirmed by now, so there is no stepping back from this question.
bool ask_for_all_printers() {
  print_at(clear_line(kPromptRow), 0, Attr::normal, "Configure All Printers Like This One   (Y/N)");
  for (;;) {
    // The default is put back before each try. The field's column, 37, is the middle one of the
    // three blanks before (Y/N).
    std::string answer = "N";
    ask_field(kAllPrintersField, answer, kAllPrintersHelp);
    if (answer == "Y" || answer == "N") return answer == "Y";
    show_error(Result::invalid_entry);
  }
}

}  // namespace

void run_specify_printer() {
  start_program({.number = kPrinterProgram, .title = "Specify Printer", .version = "03.00"});
  ConfigFile config;
  if (!succeeded(config.open())) goto_program("P00");

  for (;;) {
    show_printer_list(config);
    // A fresh record each round, so an abandoned edit is dropped with it and the next choice is
    // read from the file again.
    PrinterRecord printer;
    const int number = choose_printer(config, printer);
    if (!edit_printer_definition(printer)) continue;
    succeeded(ask_for_all_printers() ? config.write_all_printers(printer)
                                     : config.write_printer(printer, number));
  }
}

}  // namespace korvo
