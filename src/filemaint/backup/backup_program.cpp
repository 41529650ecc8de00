#include "filemaint/backup/backup_program.h"

#include "core/records/recovery.h"
#include "filemaint/backup/backup_form.h"
#include "filemaint/backup/backup_run.h"
#include "filemaint/backup/restore_run.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

void announce(std::string_view text) {
  show_notice(text);
  wait_for_return_key();
}

void run_backup() {
  BackupForm form(BackupOperation::backup);
  BackupFileList& list = form.list();
  const BackupDialogue dialogue{
      .ask_for_disk = [&](int disk) { return ask_for_new_disk(form.selection().company, disk); },
      .on_start = [&](int code) { list.annotate(code, "<== Backing Up"); },
      .on_complete = [&](int code) { list.annotate(code, "<== Backup Complete."); },
  };
  RunEnd end = RunEnd::declined;
  for (auto start = BackupForm::Start::application;
       end == RunEnd::declined && form.enter_backup_selection(start);
       start = BackupForm::Start::choice) {
    end = back_up_files(form.selection(), list.table(), dialogue);
  }
  if (end == RunEnd::complete) announce("\aBackup Process Complete");
  draw_backup_screen();
}

constexpr std::string_view note_of(RestoreState state) {
  switch (state) {
    case RestoreState::restoring: return "<== Restoring";
    case RestoreState::restored: return "<== Restoration Complete.";
    case RestoreState::not_restored: break;
  }
  return "<== Not Restored.";
}

RunEnd restore_selection(BackupForm& form) {
  BackupFileList& list = form.list();
  const auto show_progress = [&](int code, RestoreState state) {
    // The run goes on after a failure of PL.DAT, whose message must not hide the next.
    if (state == RestoreState::restoring) dismiss_message();
    list.annotate(code, note_of(state));
  };
  return restore_files(
      form.selection(),
      {.ask_for_disk =
           [&](int disk) { return ask_for_labelled_disk(form.selection().company, disk); },
       .on_progress = show_progress,
       .on_new_table = [&](const BackupTable& table) { list.show(table); },
       .on_rebuilding = [&] { list.annotate(kFileDictionaryCode, "<== Rebuilding"); },
       .on_rebuilt = [&] { list.annotate(kFileDictionaryCode, ""); }});
}

void run_restore() {
  // A restore puts the company back, also where a change to it was cut short and cannot be
  // finished, which keeps every other program from its files: it may read them, and its commit
  // clears that change.
  const ReplacingStrandedCommits replacing;
  BackupForm form(BackupOperation::restore);
  const RunEnd end = form.enter_backup_selection() ? restore_selection(form) : RunEnd::declined;
  if (end == RunEnd::complete) announce("\aRestoration Process Complete");
  // Without a message, "Not Restored" on the list is all that tells the user.
  if (end == RunEnd::incomplete && !common().message_shown) wait_for_return_key();
  draw_backup_screen();
  if (end != RunEnd::declined)
    show_error(Result::key_part_damaged, company_file(form.selection().company, "??").name);
}

}  // namespace

void run_backup_restore_program() {
  start_program({kBackupProgram, "Backup/Restore Data", "03.01"});
  draw_backup_screen();
  for (;;) {
    const int chosen = run_select_line({"Backup", "Restore"}, SelectType::program_menu);
    if (static_cast<BackupOperation>(chosen) == BackupOperation::backup) {
      run_backup();
    } else {
      run_restore();
    }
  }
}

}  // namespace korvo
