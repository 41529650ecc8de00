#include "core/process/leaving.h"
#include "runtime/program_loop.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table{std::string(kMainMenuName), {}, Detection::lenient};
  return run_program_loop(table, argc, argv);
}
