/*
 * Binds five program names to the functions that run them and hands that table, with the command
 * line, to the shared program loop, whose result becomes the exit code.
 */
#include "engines/sort/sort_program.h"
#include "filemaint/access_codes/access_codes_program.h"
#include "filemaint/backup/backup_program.h"
#include "filemaint/relink/relink_program.h"
#include "filemaint/reorganize/program.h"
#include "runtime/program_loop.h"

int main(int argc, char** argv) {
  using namespace korvo;
  // A local of main, so it outlives the loop that uses it. A further program needs its header
  // above and a row here.
  const ProgramTable table =
      utilities_table(UtilityGroup::filemaint, {
                                                   {"SORT00", sort_program_main},
                                                   {"UTIL12", run_reorganize_data_files},
                                                   {"UTIL13", run_backup_restore_program},
                                                   {"UTIL14", run_relink_program},
                                                   {"UTIL99", run_change_auth_codes_program},
                                               });
  return run_program_loop(table, argc, argv);
}
