#include "runtime/program_loop.h"
#include "utilsetup/menu/utilities_menu.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table =
      utilities_table(UtilityGroup::utilsetup, {
                                                   {"UTIL00", run_utilities_menu},
                                               });
  return run_program_loop(table, argc, argv);
}
