/*
 * Pauses a running report when its watch sees a request, then continues it or leaves the program.
 * Output is suspended before the question is asked, and giving up ends the report and releases its
 * destination before control moves to another program.
 */
#include <tuple>

#include "core/dictionary/work_file.h"
#include "core/process/switching.h"
#include "terminal/report/report_state.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

enum class Choice : char { go_on = 'C', abort_print = 'A', module_menu = 'M' };

Choice ask_what_next() {
  // The loop's step prints the retry notice, so it appears only after a wrong key.
  for (;; print_to_screen("\r%50s\rInvalid Entry - Try Again.\n", " ")) {
    print_to_screen("\rSelect- Continue,Abort Print,Module Menu:%c\b", field_fill());
    const auto choice = static_cast<Choice>(upper_case_char(read_key(Echo::on)));
    if (choice == Choice::go_on || choice == Choice::abort_print || choice == Choice::module_menu)
      return choice;
  }
}

void abandon_report() {
  end_report_output();
  std::ignore = close_report_destination();  // It has shown its failure.
  if (identity().application == kUtilities) return;
  // `reset_report_output` removes the file at this path.
  if (std::string path; build_work_file_path(path) == Result::ok)
    report_state().abandoned_work_file = path;
}

}  // namespace

void check_print_interrupt() {
  std::optional<InterruptWatch>& watch = report_state().watch;
  while (watch && watch->pause_requested()) {
    suspend_report_output();
    const Choice choice = ask_what_next();
    if (choice != Choice::go_on) {
      abandon_report();
      choice == Choice::abort_print ? restart_program() : goto_program("P00");
    }
    print_to_screen("\r%43r\r", ' ');
    // Suspending touched only the file and the auxiliary port. Starting a printer in mode again
    // would repeat its on codes.
    if (report_destination() == Destination::file || report_destination() == Destination::aux_port)
      start_report_output();
  }
}

}  // namespace korvo
