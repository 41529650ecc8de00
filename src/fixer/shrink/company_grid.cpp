/*
 * Asks which companies of other applications a shrink affects, in a grid with a row for each
 * application. The frame is painted first; then `row_` and `column_` act as a cursor that
 * ask_entry moves after an edit. The dialogue ends when the cursor leaves the grid: above the
 * first row it is cancelled, below the last it is complete. The rows are then flattened into one
 * list, without their empty entries.
 */
#include "fixer/shrink/company_grid.h"

#include "fixer/work_area.h"
#include "runtime/selection.h"
#include "terminal/entry/prompts.h"

namespace korvo::fixer {
namespace {

constexpr int kEntriesPerRow = 10;
constexpr int kCodeColumn = 4;
// Two characters and the colon behind them, which must agree with the line that paint_grid draws.
constexpr int kEntryWidth = 3;
constexpr int kPathColumn = 45;
constexpr std::string_view kQuit = "Q";

class CompanyGrid {
 public:
  explicit CompanyGrid(std::span<const Application> applications)
      : applications_(applications), rows_(applications.size()) {}

  /// False when the user leaves the first field.
  bool enter_affected_company_numbers() {
    while (row_ >= 0 && row_ < std::ssize(rows_)) ask_entry();
    // Row -1 is reached only by going back from the first entry. Without applications the loop
    // does not run, and the result is true.
    return row_ >= 0;
  }

  std::vector<Company> companies() const {
    std::vector<Company> named;
    for (size_t row = 0; row < rows_.size(); ++row) {
      for (const std::string& number : rows_[row]) {
        if (!number.empty()) named.push_back({applications_[row], number});
      }
    }
    return named;
  }

 private:
  Field field_at(int column) const {
    return {.row = kFirstListRow + row_,
            .col = kSelectionColumn + column * kEntryWidth,
            .length = 2,
            .upper_case = true};
  }

  void store(int column, const std::string& number) {
    rows_[row_][column] = number;
    show(column);
  }

  void show(int column) const {
    const Field field = field_at(column);
    print_at(field.row, field.col, Attr::high, "%-2s", rows_[row_][column]);
  }

  /// At its first empty entry, or its last.
  void enter_row(int row) {
    // A row outside the grid is stored too, since that is what ends the dialogue; the check below
    // keeps it from being used as an index.
    row_ = row;
    column_ = 0;
    if (row_ < 0 || row_ >= std::ssize(rows_)) return;
    while (column_ < kEntriesPerRow - 1 && !rows_[row_][column_].empty()) ++column_;
  }

  void ask_entry() {
    std::string entry;
    const FieldExit exit = edit_field(field_at(column_), entry);
    entry.resize(trim_right(entry).size());
    // Puts the stored number back on the screen in place of the typing, which may yet be refused.
    show(column_);
    if (exit != FieldExit::accepted) {
      if (--column_ < 0) enter_row(row_ - 1);
    } else if (entry.empty() || entry == kQuit) {
      // Q empties this entry and those behind it: at column 2, columns 0 and 1 stay. A blank entry
      // changes nothing stored; both go on to the next row.
      for (int column = column_; entry == kQuit && column < kEntriesPerRow; ++column)
        store(column, "");
      enter_row(row_ + 1);
    } else if (entry.size() == 2 && is_installed(entry) && is_new_in_row(entry)) {
      store(column_, entry);
      if (++column_ == kEntriesPerRow) enter_row(row_ + 1);
    }
  }

  /// Shows why it is not.
  bool is_installed(const std::string& number) const {
    // Checked before the number becomes part of a file name.
    if (number == kMasterCompany || !is_name_part(number)) {
      show_error(Result::invalid_entry);
    } else {
      const FileName name = file_dictionary_file(Company{applications_[row_], number}.id());
      OpenFile file;
      // A company counts as installed only if its dictionary can be opened exclusively, so one
      // that is in use is refused as well.
      if (show_error(open_record_file(name, OpenMode::exclusive, file), name.name) == Result::ok)
        return true;
      print_at(kMessageRow, kPathColumn, Attr::high, "%.34s", name.path());
    }
    wait_for_return_key();
    return false;
  }

  /// A company that is named twice would have its references renumbered twice.
  bool is_new_in_row(const std::string& number) const {
    const auto& row = rows_[row_];
    // An entry may be given its own number again, which the count alone would refuse. With 01 and
    // 02 stored and the cursor on 01, 01 passes and 02 does not.
    if (row[column_] == number || std::ranges::count(row, number) == 0) return true;
    show_error(Result::invalid_entry);
    return false;
  }

  std::span<const Application> applications_;
  std::vector<std::array<std::string, kEntriesPerRow>> rows_;
  int row_ = 0;
  int column_ = 0;
};

void paint_grid(std::span<const Application> applications) {
  clear_work_lines();
  print_at(kHeadingRow, 0, Attr::high, "Other Applications That Will Be Affected:");
  print_at(kHeadingRow + 1, 0, Attr::high, "Application Code:Company Numbers");
  for (int row = kFirstListRow; row <= kLastWorkRow; ++row) {
    print_at(row, 0, Attr::high, "   :    :       :  :  :  :  :  :  :  :  :  :  :%s",
             row == kFirstListRow ? "(Q=Quit)" : "");
  }
  int row = kFirstListRow;
  for (const Application application : applications)
    print_text_at(row++, kCodeColumn, Attr::high, code_of(application));
}

}  // namespace

std::optional<std::vector<Company>> show_affected_applications(
    std::span<const Application> applications) {
  paint_grid(applications);
  CompanyGrid grid(applications);
  // Nothing means cancelled, and differs from an empty list, which results when each row is left
  // blank.
  if (!grid.enter_affected_company_numbers()) return std::nullopt;
  return grid.companies();
}

}  // namespace korvo::fixer
