/*
 * Draws the table of disk space and fills it a page at a time. The empty table is painted first;
 * each page then overwrites the cells in place, so every cell is written at its full width to
 * cover what stood there. Paging keeps no state here: the caller passes the first place in and
 * gets the next one back.
 */
#include "compsetup/space/space_table.h"

#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kHeadingRow = 5;
constexpr int kFirstRow = 8;
constexpr int kTotalsRow = 20;
// One line for the old figures, one for the new and a rule. Rows 8 to 19 therefore hold four
// files.
constexpr int kRowsPerFile = 3;

struct Column {
  int start;
  int width;
};

// One column is left free between neighbours for the bar: the first ends at 3, the bar stands at 4
// and the second starts at 5. The last ends at 79.
constexpr Column kColumns[] = {{0, 4}, {5, 30}, {36, 14}, {51, 14}, {66, 14}};
using Cells = std::array<std::string, std::size(kColumns)>;

void show_cells(int row, const Cells& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto [start, width] = kColumns[i];
    // The width both pads and cuts, so a long description cannot run over the bar beside it.
    print_at(row, start, Attr::high, "%-*.*s", width, width, cells[i]);
  }
}

void fill_cells(int row, char fill) {
  for (const auto& [start, width] : kColumns) {
    if (start > 0) print_at(row, start - 1, Attr::normal, "%c", vertical_line());
    print_at(row, start, Attr::normal, "%*r", width, fill);
  }
}

std::string count_text(int64_t count) { return format_to_buffer("%10s", std::to_string(count)); }
std::string space_text(int64_t bytes) { return format_to_buffer("%14s", std::to_string(bytes)); }

void show_row(int row, const DiskSpaceRow& file) {
  // The first count is padded to 15 characters and the second takes 10, which fits the 30 of the
  // description column they share.
  const std::string usage = file.usage ? format_to_buffer("%-15s%s", count_text(file.usage->in_use),
                                                          count_text(file.usage->available))
                                       : "";
  show_cells(row, {format_to_buffer("%3d", file.file.file), std::string(file.file.description),
                   count_text(file.old_count()), space_text(file.old_space()), ""});
  show_cells(row + 1, {"", usage, count_text(file.new_count()), space_text(file.new_space()),
                       space_text(file.new_space() - file.old_space())});
  fill_cells(row + 2, horizontal_line());
}

void show_totals(const DiskSpace& space) {
  constexpr int kOldColumn = 27;
  constexpr int kNewColumn = 46;
  constexpr int kDifferenceColumn = 66;
  const auto show = [](int col, int64_t bytes) {
    // Padding to 14 wipes the rest of a longer total from the company shown before.
    print_at(kTotalsRow, col, Attr::high, "%-14.14s", std::to_string(bytes));
  };
  show(kOldColumn, space.old_total);
  show(kNewColumn, space.new_total);
  show(kDifferenceColumn, space.new_total - space.old_total);
}

}  // namespace

void paint_disk_space_columns() {
  const char bar = vertical_line();
  print_at(kHeadingRow, 0, Attr::normal, "File%cDescription%19r%cOld No. Rec's %cOld Disk Space%c",
           bar, ' ', bar, bar, bar);
  print_at(kHeadingRow + 1, 0, Attr::normal,
           "No. %cRecords Used   Recs Available %cNew No. Rec's %cNew Disk Space%c    Difference",
           bar, bar, bar, bar);
  // The rule goes on row 7, between the two heading rows and the first file.
  fill_cells(kFirstRow - 1, horizontal_line());
  for (int row = kFirstRow; row < kTotalsRow; ++row) fill_cells(row, ' ');
  print_at(clear_line(kTotalsRow), 0, Attr::normal,
           "Total Disk Space       Old                New                Diff              ");
}

size_t show_disk_space_page(const DiskSpace& space, size_t first) {
  size_t next = first;
  // The place advances for blank rows too. With six masters, the page from 4 shows two, blanks the
  // other two blocks and ends at 8, which is past the end and gives 0.
  for (int row = kFirstRow; row < kTotalsRow; row += kRowsPerFile, ++next) {
    if (next < space.masters.size() && space.masters[next].new_count() != 0) {
      show_row(row, space.masters[next]);
    } else {
      for (int line = 0; line < kRowsPerFile; ++line) fill_cells(row + line, ' ');
    }
  }
  // The totals cover the whole company and are the same on each page.
  show_totals(space);
  return next < space.masters.size() ? next : 0;
}

}  // namespace korvo
