/*
 * Draws the screen, keeps the list of files in pages and asks for disks. draw_backup_screen paints
 * the frame and labels; entries, notes and the operation's name are then written into it at the
 * fixed columns below, so a changed column or width must be matched in the format strings.
 * BackupFileList holds the table and the index of the first entry on view, from which the row of a
 * file is worked out.
 */
#include "filemaint/backup/backup_screen.h"

#include "runtime/selection.h"
#include "terminal/entry/keys.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

constexpr int kHeadingRow = 6;
constexpr int kFirstListRow = 8;
// The list takes rows 8 to 18 and the rule below it row 19. The choice line is row 20, so one more
// list row would put the rule on top of it.
constexpr int kPageRows = 11;
constexpr int kLastListRow = kFirstListRow + kPageRows - 1;

constexpr int kPartColumn = 1;
constexpr int kFrameColumn = 4;
constexpr int kDescriptionColumn = 5;
constexpr int kSizeColumn = 37;
constexpr int kNoteColumn = 50;
constexpr int kNoteWidth = kScreenColumns - kNoteColumn;

constexpr int kOperationColumn = 15;
constexpr int kTotalLabelColumn = 41;
constexpr int kTotalColumn = 64;

constexpr int kDiskNameColumn = 25;
constexpr int kDiskNumberColumn = 45;
constexpr int kDiskAnswerColumn = 60;
constexpr HelpTopic kDiskHelp = help(kBackupProgram, 5);

// The widths put the bars in columns 4, 36 and 48, in line with those of the heading. Notes start
// at column 50, outside the frame, so redrawing a row leaves its note standing.
void draw_list_row(int row, char fill) {
  const char bar = vertical_line();
  print_at(row, 0, Attr::normal, "%*r%c%31r%c%11r%c", kFrameColumn, fill, bar, fill, bar, fill,
           bar);
}

void show_entry(int row, const BackupFileEntry& entry) {
  if (entry.is_data_file()) {
    print_at(row, kPartColumn, Attr::high, "%2d", entry.code);
  } else {
    print_text_at(row, kPartColumn, Attr::high, entry.file_part());
  }
  print_at(row, kDescriptionColumn, Attr::high, "%-31s", entry.description);
  // Zero means that there is no estimate, as when the file could not be measured, and the column
  // stays blank.
  if (entry.backup_size > 0) print_at(row, kSizeColumn, Attr::high, "%10ld", entry.backup_size);
}

/// False for Escape.
bool wait_for_disk_return() {
  constexpr std::string_view kPrompt = "Please Enter RTN To Continue ";
  print_text_at(clear_line(kPromptRow), 0, Attr::normal, kPrompt);
  // F1 shows the help through the loop's own step and waits again; any other key ends the wait.
  for (;; show_help(kStandardKeysHelp)) {
    const KeyCode key = read_key_at(kPromptRow, kPrompt.size());
    if (key == KeyCode::f1) continue;
    clear_line(kPromptRow);
    dismiss_message();
    return key != KeyCode::escape;
  }
}

}  // namespace

void draw_backup_screen() {
  const char bar = vertical_line();
  paint_screen();
  paint_selection_labels();
  draw_rule(kBackupFolderRow - 1);
  print_text_at(kBackupFolderRow, 0, Attr::normal, "Backup File Drive Assignment");
  print_at(kHeadingRow, 0, Attr::normal, "File%cFile Description               %cBackup Size%c",
           bar, bar, bar);
  draw_list_row(kHeadingRow + 1, horizontal_line());
  for (int row = kFirstListRow; row <= kLastListRow; ++row) draw_list_row(row, ' ');
  draw_rule(kLastListRow + 1);
  print_text_at(kBackupChoiceRow, 0, Attr::normal, "File Number To Backup    (A=All,R=Roll)");
  print_text_at(kBackupChoiceRow, kTotalLabelColumn, Attr::normal, "Maximum Backup Space");
}

// Column 15 is where the word after "File Number To " stands. The space after "Backup" wipes the
// last letter of an earlier "Restore".
void show_operation(BackupOperation operation) {
  print_text_at(kBackupChoiceRow, kOperationColumn, Attr::normal,
                operation == BackupOperation::backup ? "Backup " : "Restore");
}

void BackupFileList::show(BackupTable table) {
  table_ = std::move(table);
  show_backup_file_page(0);
  if (operation_ != BackupOperation::backup) return;
  int64_t total = 0;
  for (const BackupFileEntry& entry : table_) total += entry.backup_size;
  // An empty table prints no total, so an earlier one has to be wiped here.
  blank_at(kBackupChoiceRow, kTotalColumn, kScreenColumns - kTotalColumn);
  if (!table_.empty()) print_at(kBackupChoiceRow, kTotalColumn, Attr::high, "%-10ld", total);
}

// With 25 entries the pages start at 0, 11 and 22; the next would be 33, past the end, so the list
// goes back to 0.
void BackupFileList::roll() {
  const int next = first_shown_ + kPageRows;
  show_backup_file_page(next < std::ssize(table_) ? next : 0);
}

void BackupFileList::turn_to(int code) {
  // Integer division finds the start of the page: index 13 gives 13 / 11 * 11 = 11.
  const int first = index_of(code) / kPageRows * kPageRows;
  if (first != first_shown_) show_backup_file_page(first);
}

// The code must be in the table, since its index gives the row. Padding to the full width wipes a
// longer note written before.
void BackupFileList::annotate(int code, std::string_view note) {
  turn_to(code);
  print_at(kFirstListRow + index_of(code) - first_shown_, kNoteColumn, Attr::high, "%-*s",
           kNoteWidth, note);
  show_console_output();
}

// Gives the table's size for a code that is not in it, which is what lists() tests for.
int BackupFileList::index_of(int code) const {
  return static_cast<int>(std::ranges::find(table_, code, &BackupFileEntry::code) - table_.begin());
}

void BackupFileList::show_backup_file_page(int first) {
  const bool is_other_page = std::exchange(first_shown_, first) != first;
  for (int line = 0; line < kPageRows; ++line) {
    const int row = kFirstListRow + line;
    draw_list_row(row, ' ');
    // Notes are not stored, so they are lost when another page is shown. Showing the same page
    // again keeps them.
    if (is_other_page) blank_at(row, kNoteColumn, kNoteWidth);
    if (first + line < std::ssize(table_)) show_entry(row, table_[first + line]);
  }
}

bool ask_for_new_disk(const CompanyId& id, int disk) {
  print_at(kApplicationRow, kDiskNameColumn, Attr::high, "Please Label Disk As  %s/%s BACKUP Disk",
           id.application, id.company);
  print_at(kCompanyRow, kDiskNumberColumn, Attr::high, "  Date %s  Disk #%d",
           working_date_display(), disk);
  show_notice("Insert A New Floppy");
  const bool inserted = wait_for_disk_return();
  if (!inserted && disk == 1) {
    for (const int row : {kApplicationRow, kCompanyRow})
      blank_at(row, kDiskNameColumn, kScreenColumns - kDiskNameColumn);
  }
  return inserted;
}

bool ask_for_labelled_disk(const CompanyId& id, int disk) {
  // The fixed field widths make this text 60 columns long for disk numbers up to 999, so it ends
  // just before the answer column.
  print_at(clear_line(kPromptRow), 0, Attr::high,
           "Insert Floppy Labeled: %4.4s/%2.2s Disk #%-3d - Press RTN,Q=Quit:", id.application,
           id.company, disk);
  std::string answer;
  const FieldExit exit = ask_field(
      {.row = kPromptRow, .col = kDiskAnswerColumn, .upper_case = true}, answer, kDiskHelp);
  clear_line(kPromptRow);
  return exit != FieldExit::back && answer != "Q";
}

}  // namespace korvo
