/*
 * Pairs the program names of company installation with the functions that run them and hands the
 * table to run_program_loop, whose result becomes the exit status. A function declared in
 * programs.h also needs its entry here to be started by name.
 */
#include "compsetup/programs.h"
#include "runtime/program_loop.h"

int main(int argc, char** argv) {
  using namespace korvo;
  const ProgramTable table =
      utilities_table(UtilityGroup::compsetup, {{"UTIL01", run_system_help},
                                                {"UTIL04", run_specify_company_data},
                                                {"UTIL05", run_specify_file_sizes},
                                                {"UTIL06", run_disk_space_usage},
                                                {"UTIL07", run_specify_data_location},
                                                {"UTIL08", run_initialize_data_files},
                                                {"UTIL09", run_specify_program_location}});
  return run_program_loop(table, argc, argv);
}
