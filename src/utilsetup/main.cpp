#include "runtime/program_loop.h"
#include "utilsetup/expand/program.h"
#include "utilsetup/menu/utilities_menu.h"
#include "utilsetup/printer/specify_printer.h"
#include "utilsetup/station/specify_station.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table =
      utilities_table(UtilityGroup::utilsetup, {
                                                   {"UTIL00", run_utilities_menu},
                                                   {"UTIL02", run_specify_station},
                                                   {"UTIL03", run_specify_printer},
                                                   {"UTIL10", run_expand_convert_files},
                                               });
  return run_program_loop(table, argc, argv);
}
