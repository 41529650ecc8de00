// The screen of Backup/Restore Data: its list of files and its prompts for disks.
#pragma once

#include "filemaint/backup/backup_table.h"

namespace korvo {

inline constexpr int kBackupProgram = 13;
inline constexpr int kBackupFolderRow = 5;
inline constexpr int kBackupChoiceRow = 20;

enum class BackupOperation { backup = 1, restore = 2 };

void draw_backup_screen();
void show_operation(BackupOperation operation);

/// The table, a page at a time, with a note beside each file as the run comes to it.
class BackupFileList {
 public:
  explicit BackupFileList(BackupOperation operation) : operation_(operation) {}

  const BackupTable& table() const { return table_; }
  bool lists(int code) const { return index_of(code) < std::ssize(table_); }

  /// Shows the first page and, for a backup, the total size.
  void show(BackupTable table);

  void roll();
  void turn_to(int code);
  /// The note is on the screen at once: it may name a step that takes a while.
  void annotate(int code, std::string_view note);

 private:
  int index_of(int code) const;
  void show_backup_file_page(int first);

  BackupOperation operation_;
  BackupTable table_;
  int first_shown_ = 0;
};

/// Says how to label the disk, and waits for it. False for Escape.
bool ask_for_new_disk(const CompanyId& id, int disk);

/// False when the user quits or steps back.
bool ask_for_labelled_disk(const CompanyId& id, int disk);

}  // namespace korvo
