// The selection that Backup and Restore share: application, company, folder and file.
#pragma once

#include "filemaint/backup/backup_screen.h"
#include "runtime/form.h"

namespace korvo {

class BackupForm {
 public:
  enum class Start { application = 0, choice = 3 };

  explicit BackupForm(BackupOperation operation) : operation_(operation), list_(operation) {}

  /// True when the selection is complete and the user is sure of it.
  bool enter_backup_selection(Start start = Start::application);

  const BackupSelection& selection() const { return selection_; }
  BackupFileList& list() { return list_; }

 private:
  Move accept_company();
  Move accept_folder();
  Move accept_choice();
  bool build_backup_file_table();

  /// How the form opens the company's dictionaries. A backup only reads them, so it may also
  /// while a change of them cannot be judged, and keep the company as it is.
  OpenMode dictionary_mode() const {
    return operation_ == BackupOperation::backup ? OpenMode::shared_reading : OpenMode::shared;
  }

  BackupOperation operation_;
  BackupSelection selection_;
  BackupFileList list_;
  std::string folder_entry_;
  std::string choice_entry_;
  bool lacks_dictionaries_ = false;
};

}  // namespace korvo
