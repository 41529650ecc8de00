#include "engines/sort/sort_program.h"
#include "filemaint/reorganize/program.h"
#include "runtime/program_loop.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table =
      utilities_table(UtilityGroup::filemaint, {
                                                   {"SORT00", sort_program_main},
                                                   {"UTIL12", run_reorganize_data_files},
                                               });
  return run_program_loop(table, argc, argv);
}
