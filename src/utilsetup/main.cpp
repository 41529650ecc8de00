#include "runtime/program_loop.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table = utilities_table(UtilityGroup::utilsetup, {});
  return run_program_loop(table, argc, argv);
}
