/*
 * Hands the program loop a table of programs by name, with the sort program among them because
 * format changes leave through it, and returns the loop's result.
 */
#include "engines/sort/sort_program.h"
#include "formedit/editor/editor.h"
#include "formedit/maintenance/maintenance.h"
#include "runtime/program_loop.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table =
      utilities_table(UtilityGroup::formutil, {{"UTIL11", run_change_report_format},
                                               {"UTIL98", run_format_maintenance},
                                               {"SORT00", sort_program_main}});
  return run_program_loop(table, argc, argv);
}
