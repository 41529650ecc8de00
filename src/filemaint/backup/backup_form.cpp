#include "filemaint/backup/backup_form.h"

#include "core/folders.h"
#include "core/records/probe.h"
#include "core/records/recovery.h"
#include "filemaint/backup/restore_run.h"
#include "runtime/selection.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr Field kFolderField{.row = kBackupFolderRow, .col = 29, .length = kLongestFolder};
constexpr Field kChoiceField{.row = kBackupChoiceRow, .col = 23, .length = 2, .upper_case = true};

constexpr HelpTopic kApplicationHelp = help(kBackupProgram, 1);
constexpr HelpTopic kCompanyHelp = help(kBackupProgram, 2);
constexpr HelpTopic kFolderHelp = help(kBackupProgram, 3);
constexpr HelpTopic kChoiceHelp = help(kBackupProgram, 4);

/// 0 for an entry that names no file.
int chosen_code(std::string_view entry) {
  switch (character_at(entry, 0)) {
    case 'D': return kCompanyDictionaryCode;
    case 'F': return kFileDictionaryCode;
    case 'P': return kLayoutsCode;
    default: return decimal_value(entry);
  }
}

}  // namespace

bool BackupForm::enter_backup_selection(Start start) {
  show_operation(operation_);
  CompanyId& company = selection_.company;
  const std::vector<Step> steps{
      application_step(company, kApplicationHelp, {.shortest = kApplicationField.length}),
      company_step(
          company, kCompanyHelp,
          {.rule = CompanyRule::two_characters, .accept = [this] { return accept_company(); }}),
      field_step(folder_entry_, {.field = kFolderField,
                                 .topic = kFolderHelp,
                                 .accept = [this] { return accept_folder(); },
                                 .on_back = [this] { list_.show({}); }}),
      field_step(choice_entry_, {.field = kChoiceField,
                                 .topic = kChoiceHelp,
                                 .prepare = [this] { choice_entry_.clear(); },
                                 .accept = [this] { return accept_choice(); }}),
  };
  return run_form(steps, static_cast<int>(start)) == FormEnd::completed && ask_are_you_sure();
}

Move BackupForm::accept_company() {
  lacks_dictionaries_ = false;
  for (const int code : {kCompanyDictionaryCode, kFileDictionaryCode}) {
    const FileName name = dictionary_file_of(selection_.company, code);
    const Result result = probe_record_file(name, dictionary_mode());
    // A dictionary on a disk that is not mounted is not missing: nothing is made in its place. A
    // backup tells of the company as every other program that uses it does; a restore, which may
    // bring the file back once the link is gone, tells of the link.
    if (const std::string link = result == Result::not_found ? link_to_nothing_of(name) : "";
        !link.empty()) {
      const bool is_company_gone =
          code == kCompanyDictionaryCode && operation_ == BackupOperation::backup;
      return reject(is_company_gone ? Result::company_out_of_reach : Result::link_to_nothing, link);
    }
    if (result == Result::not_found && operation_ == BackupOperation::restore) {
      lacks_dictionaries_ = true;
    } else if (result == Result::not_found) {
      // An install that was cut short leaves a change that names the DS.DAT that it did not put
      // in place. That change, and its way out, is what the user must hear of.
      const Result waiting = finish_commits_then_check(name.path(), Use::writing);
      return reject(waiting == Result::ok ? result : waiting, name.name);
    } else if (result != Result::ok) {
      return reject(result, name.name);
    }
  }
  return lacks_dictionaries_ || build_backup_file_table() ? Move::next() : Move::again();
}

/// A damaged FR.DAT stops a backup. For a restore it only leaves the data files off the list.
bool BackupForm::build_backup_file_table() {
  const FileName name = dictionary_file_of(selection_.company, kFileDictionaryCode);
  OpenFile file;
  FileDictionary dictionary;
  Result result = open_record_file(name, dictionary_mode(), file);
  if (result == Result::not_found) result = Result::file_dictionary_missing;
  if (result == Result::ok) result = read_file_dictionary(file, dictionary);
  file.reset();
  if (show_error(result, name.name) != Result::ok) {
    if (operation_ == BackupOperation::backup) return false;
    dictionary = {};
  }
  BackupTable table = list_company_files(dictionary);
  if (operation_ == BackupOperation::backup) size_backup_table(selection_.company, table);
  list_.show(std::move(table));
  return true;
}

Move BackupForm::accept_folder() {
  const auto folder = expand_path(folder_entry_, PathKind::folder);
  if (!folder || !probe_data_directory(*folder)) {
    folder_entry_.clear();
    return reject(Result::bad_folder);
  }
  selection_.folder = *folder;
  print_at(kFolderField.row, kFolderField.col, Attr::high, "%-51.51s", *folder);
  if (!lacks_dictionaries_) return Move::next();

  const auto ask = [this](int disk) { return ask_for_labelled_disk(selection_.company, disk); };
  const RunEnd end = restore_missing_dictionaries(selection_, {.ask_for_disk = ask});
  if (end == RunEnd::declined) return Move::abandon();
  lacks_dictionaries_ = end != RunEnd::complete;
  return !lacks_dictionaries_ && build_backup_file_table() ? Move::next() : Move::back();
}

Move BackupForm::accept_choice() {
  const std::string_view entry = trim(choice_entry_);
  if (entry.starts_with('R')) {
    list_.roll();
    return Move::again();
  }
  if (entry.starts_with('A')) {
    selection_.code.reset();
    list_.turn_to(kCompanyDictionaryCode);
    return Move::next();
  }
  const int code = chosen_code(entry);
  if (!list_.lists(code)) return reject();
  if (code <= kHighestDataFile)
    print_at(kChoiceField.row, kChoiceField.col, Attr::high, "%2d", code);
  selection_.code = code;
  list_.turn_to(code);
  return Move::next();
}

}  // namespace korvo
