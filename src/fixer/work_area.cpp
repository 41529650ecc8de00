/*
 * Shows a mode's progress on the lower screen: the file in hand, the step, a failure and a list
 * that fills three columns downwards. FileList keeps only a count, so it cannot redraw entries
 * once they are cleared.
 */
#include "fixer/work_area.h"

#include "terminal/entry/prompts.h"

namespace korvo::fixer {
namespace {

constexpr int kStatusColumn = 42;
constexpr int kListRows = kStatusRow - kFirstListRow;
constexpr int kListColumns = 3;
constexpr int kListColumnWidth = 25;  // An entry is padded to one less, over what stood there.

}  // namespace

void show_current_file(const CompanyId& id, int file) {
  print_at(clear_line(kCurrentFileRow), 0, Attr::high, "%s.", data_file(id, file).name);
}

void show_status(std::string_view text) {
  print_text_at(clear_line(kStatusRow), kStatusColumn, Attr::high, text);
  show_console_output();
}

bool show_failure(const Outcome& outcome) {
  if (outcome.ok()) return false;
  dismiss_message();
  show_error(outcome.location, outcome.result, outcome.file);
  return true;
}

void FileList::add(std::string_view text) {
  // The place follows from the count alone: entry kListRows, counting from 0, starts the second
  // column at 25, and entry 3 * kListRows returns to the top left and overwrites.
  const int row = kFirstListRow + count_ % kListRows;
  const int column = count_ / kListRows % kListColumns;
  ++count_;
  print_at(row, column * kListColumnWidth, Attr::high, "%-*s", kListColumnWidth - 1, text);
}

}  // namespace korvo::fixer
