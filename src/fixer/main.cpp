/*
 * Hands the program loop a table whose single entry is run_file_fixer, and returns the loop's
 * result.
 */
#include "core/process/leaving.h"
#include "fixer/file_fixer.h"
#include "runtime/program_loop.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table{run_name(fixer::kFixerApplication, 0),
                           {{"KVFX00", 0, fixer::run_file_fixer}}};
  return run_program_loop(table, argc, argv);
}
