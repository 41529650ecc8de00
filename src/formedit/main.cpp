#include "engines/sort/sort_program.h"
#include "runtime/program_loop.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table =
      utilities_table(UtilityGroup::formutil, {{"SORT00", sort_program_main}});
  return run_program_loop(table, argc, argv);
}
