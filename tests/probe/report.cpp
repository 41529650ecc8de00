// Prints REPORT_LINES numbered lines, sixty to a page, wherever the user sends them, and says how
// the report ended. It is program 50 of the utilities and program 1 of the general ledger.
#include "terminal/report/report.h"

#include "core/process/leaving.h"
#include "platform/system.h"
#include "runtime/program_loop.h"
#include "runtime/start.h"
#include "terminal/entry/keys.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

std::string print_report() {
  if (!select_print_destination()) return "Stepped back.";
  const int count = decimal_value(host::environment("REPORT_LINES").value_or("0"));
  report_page() = {.length = 66, .line_width = 2};
  start_report_output();
  int lines = 0;
  while (lines < count && output_report_line(format_to_buffer("Line %d.", ++lines)) == Result::ok) {
    check_print_interrupt();
    if (lines % 60 == 0) finish_report_page();
  }
  end_report_output();
  return format_to_buffer("Result %d after %d lines.", close_report_destination(), lines);
}

void run_probe(const ProgramInfo& program) {
  start_program(program);
  paint_screen();
  print_text_at(kFirstWorkRow, 0, Attr::normal, print_report());
  read_key();
  exit_program();
}

}  // namespace
}  // namespace korvo

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table{run_name("TEST", 0),
                           {{"UTIL50", 0,
                             [] {
                               run_probe({50, "Probe", "01.00"});
                             }},
                            {"KVGL01", 0, [] {
                               run_probe({1, "Probe", "01.00", "KVGL"});
                             }}}};
  return run_program_loop(table, argc, argv);
}
