/*
 * Makes the main menu the only program in this executable's table and leaves the rest to the
 * program loop.
 */
#include "core/process/leaving.h"
#include "mainmenu/main_menu.h"
#include "runtime/program_loop.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table{std::string(kMainMenuName),
                           {{.code = kMainMenuName, .entry = run_main_menu}},
                           Detection::lenient};
  return run_program_loop(table, argc, argv);
}
