/*
 * Draws what appears below the selection: the master files to choose from, the warnings before
 * data is destroyed, and the progress of a run. For a run, the constructor of InitializedList
 * clears the area, show_current rewrites one line for the file at work, add fills columns below
 * it, and show_total prints the count that add has kept.
 */
#include "compsetup/initialize/initialize_screen.h"

#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kHeadingRow = 6;
constexpr int kCurrentRow = 7;
constexpr int kFirstListRow = 8;
constexpr int kIndent = 5;
constexpr int kTotalColumn = 30;

}  // namespace

void show_master_files(std::span<const FileRecord> masters) {
  constexpr int kRows = 12;
  // Beyond two columns the descriptions get shorter, so that every file is on the screen.
  const int count = static_cast<int>(masters.size());
  // Twelve rows to a column, rounded up, with at least two columns. If kScreenColumns is 80, 24
  // files get a width of 40, and 25 files need three columns of 26.
  const int width = kScreenColumns / std::max(2, (count + kRows - 1) / kRows);
  clear_master_files();
  for (int i = 0; i < count; ++i) {
    const std::string entry =
        format_to_buffer("%2d-%-30.30s", masters[i].file, masters[i].description);
    // Entry 12 is the first of the second column: 12 % 12 gives the top row and 12 / 12 * width
    // the column. Cutting at width - 1 leaves a blank before the next column.
    print_text_at(kFirstListRow + i % kRows, i / kRows * width, Attr::high,
                  entry.substr(0, width - 1));
  }
}

void clear_master_files() { clear_lines(kCurrentRow, kLastWorkRow); }

void warn_of_initializing_all(const CompanyId& id) {
  int row = kFirstListRow;
  print_at(row, 0, Attr::high, "Warning:");
  print_at(++row, kIndent, Attr::high, "This procedure will Initialize all files specified for");
  // The period is joined to the application before padding, so it follows directly and the blanks
  // come after it.
  print_at(++row, kIndent, Attr::high, "company %s in application %-5s  Initializing an existing",
           id.company, id.application + '.');
  print_at(++row, kIndent, Attr::high, "file causes any information in the file to be destroyed.");
}

// Nothing is cleared here, so the caller must have removed the list of master files, which uses
// the same rows.
void warn_of_initializing_one(const CompanyId& id, int file) {
  constexpr int kAdviceRow = 15;
  constexpr int kBackUpRow = 18;
  int row = kFirstListRow;
  // Moves down before printing: the five lines take rows 9 to 13, below the "Warning:" on row 8
  // and above the advice on row 15.
  const auto line = [&](std::string_view text) { print_text_at(++row, kIndent, Attr::high, text); };
  print_at(row, 0, Attr::high, "Warning:");
  line(format_to_buffer("This procedure will reinitialize file %d for company %s in", file,
                        id.company));
  line(format_to_buffer("application %s.  Reinitializing an existing file causes", id.application));
  line("any information in the file to be destroyed. In addition");
  line("to company data, this may include system defaults, system");
  line("totals and decimal settings that must be re-entered manually.");
  print_at(kAdviceRow, kIndent, Attr::high,
           "Be sure to Reorganize and Relink all files after initializing.");
  print_at(kBackUpRow, kIndent + 10, Attr::high, "PLEASE MAKE A BACK-UP OF THE COMPANY DATA FILES");
  print_at(kBackUpRow + 1, kIndent + 20, Attr::high, "BEFORE RE-INITIALIZING !");
}

InitializedList::InitializedList() {
  clear_lines(kHeadingRow, kLastWorkRow);
  print_at(kHeadingRow, 0, Attr::high, "Files Being Initialized:");
}

void InitializedList::show_current(const FileName& file) {
  // Clearing first keeps the end of a longer path from staying behind a shorter one.
  print_at(clear_line(kCurrentRow), 0, Attr::high, "Currently:%s", file.path());
  show_console_output();
}

void InitializedList::add(const FileName& file) {
  constexpr int kRows = kLastWorkRow - kFirstListRow + 1;
  constexpr int kColumns = 3;
  constexpr int kColumnWidth = 25;
  // count_ goes on rising for the total while the place wraps round. With 13 rows, say, the 14th
  // file opens the second column and the 40th gets place 0, which clears the full list and starts
  // again at the top.
  const int place = count_++ % (kRows * kColumns);
  if (place == 0) clear_lines(kFirstListRow, kLastWorkRow);
  print_at(kFirstListRow + place % kRows, place / kRows * kColumnWidth, Attr::high,
           "%-13s Complete.    ", file.name);
}

void InitializedList::show_total(bool single_file) const {
  if (single_file) {
    print_at(kHeadingRow, kTotalColumn, Attr::high, "1 File Initialized\a");
  } else {
    print_at(kHeadingRow, kTotalColumn, Attr::high, "( %d ) Files Initialized\a", count_);
  }
  // No file is being worked on any more, so the "Currently" line goes.
  clear_line(kCurrentRow);
}

}  // namespace korvo
