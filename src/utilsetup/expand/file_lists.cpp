#include "utilsetup/expand/file_lists.h"

namespace korvo {
namespace {

constexpr int kFirstColumnsRow = kListHeadingRow + 1;
constexpr int kColumnsRows = kLastWorkRow - kFirstColumnsRow + 1;
constexpr int kColumnsWidth = 16;

}  // namespace

void begin_file_list(std::string_view heading) {
  clear_lines(kListHeadingRow, kLastWorkRow);
  print_text_at(kListHeadingRow, 0, Attr::high, heading);
}

void show_current_file(std::string_view path) {
  print_at(clear_line(kCurrentFileRow), 0, Attr::high, "Currently:%s", path);
  show_console_output();  // Taking the room for the file comes next, and may take a while.
}

void list_finished_file(int index, std::string_view name, std::string_view word) {
  constexpr int kFirstRow = kCurrentFileRow + 1;
  constexpr int kRows = kLastWorkRow - kFirstRow + 1;
  constexpr int kColumns = 3;
  constexpr int kWidth = 25;
  print_at(kFirstRow + index % kRows, index / kRows % kColumns * kWidth, Attr::high, "%-13s%s",
           name, word);
}

FileColumns::FileColumns(int first_column, int columns, std::string_view heading)
    : first_column_(first_column), columns_(columns) {
  print_text_at(kListHeadingRow, first_column, Attr::high, heading);
}

void FileColumns::list_file_in_column(std::string_view name, Attr flags) {
  print_entry(name, flags);
  next_ = (next_ + 1) % (columns_ * kColumnsRows);
  print_entry(repeat_char(' ', kColumnsWidth), Attr::normal);
}

void FileColumns::print_entry(std::string_view name, Attr flags) const {
  print_text_at(kFirstColumnsRow + next_ % kColumnsRows,
                first_column_ + next_ / kColumnsRows * kColumnsWidth, flags, name);
}

}  // namespace korvo
