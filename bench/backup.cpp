/*
 * Times a backup of the master to drive A and a restore from it, both against a plain copy and
 * sync of the data file. A restore needs a backup to read, so its preparation runs `back_up`
 * itself, outside the timed phase.
 */
#include "bench.h"
#include "filemaint/backup/backup_run.h"
#include "filemaint/backup/restore_run.h"

namespace korvo::bench {
namespace {

BackupSelection master_on_drive_a() { return {kCompany, "A:", kMaster}; }

// Turns an end other than `complete` into a failure, so that a run which stops early ends the
// benchmark instead of passing for a fast one.
void require_complete(RunEnd end) {
  require(end == RunEnd::complete ? Result::ok : Result::io_error);
}

void back_up(int32_t /*records*/) {
  OpenFile file;
  FileDictionary dictionary;
  require(open_file_dictionary(kCompany, OpenMode::shared, file, dictionary));
  require_complete(back_up_files(master_on_drive_a(), list_company_files(dictionary)));
}

void copy_data_file(int32_t /*records*/) { copy_and_sync(kMasterPath); }

const Registration kBackup({
    .name = "backup",
    .prepare = [](int32_t records) { make_standard_file(records); },
    .run = back_up,
    .peer = "cp and sync",
    .run_peer = copy_data_file,
    .limit = 4,
});

const Registration kRestore({
    .name = "restore",
    .prepare =
        [](int32_t records) {
          make_standard_file(records);
          back_up(records);
        },
    .run = [](int32_t) { require_complete(restore_files(master_on_drive_a())); },
    .peer = "cp and sync",
    .run_peer = copy_data_file,
    .limit = 4,
});

}  // namespace
}  // namespace korvo::bench
