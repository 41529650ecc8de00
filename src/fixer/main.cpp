#include "core/process/leaving.h"
#include "runtime/program_loop.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table{run_name("KVFX", 0), {}};
  return run_program_loop(table, argc, argv);
}
