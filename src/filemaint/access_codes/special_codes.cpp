/*
 * Edits the codes of a company's special functions as one form, with a row for each function. The
 * shared steps load the company and draw the labels. The codes are then edited in a copy, which is
 * stored and saved as a whole after a Yes. Stepping back out of the form gives up the file without
 * writing.
 */
#include "filemaint/access_codes/code_editors.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kTitleRow = 9;
constexpr int kLabelColumn = 26;
constexpr int kCodeColumn = 41;
constexpr int kAreaWidth = 25;

struct SpecialCodeRow {
  int row;
  std::string_view label;
  SpecialFunction function;
  int topic;

  int index() const { return static_cast<int>(function); }
};

// Price Change must stay last, because `rows_of` leaves it out by dropping the final row.
constexpr SpecialCodeRow kRows[] = {
    {10, "Clear", SpecialFunction::clear, 5},
    {11, "Purge", SpecialFunction::purge, 6},
    {12, "Delete", SpecialFunction::remove, 7},
    {13, "Reprint", SpecialFunction::reprint, 8},
    {14, "Add", SpecialFunction::add, 10},
    {15, "Change/Edit", SpecialFunction::change, 11},
    {16, "System Manager", SpecialFunction::system_manager, 9},
    {17, "Price Change", SpecialFunction::price_change, 12},
};

/// Only the applications that sell have prices to change.
std::span<const SpecialCodeRow> rows_of(std::string_view application) {
  const bool sells = application == "KVPS" || application == "KVBL" || application == "KVOE";
  // For KVPS, KVBL and KVOE all eight rows are given, for other applications the first seven.
  return std::span(kRows).first(std::size(kRows) - (sells ? 0 : 1));
}

class SpecialCodeEditor {
 public:
  void run() {
    std::vector<Step> steps = company_code_steps(id_, codes_, [this] { draw_labels(); });
    steps.emplace_back([this] { return edit_codes(); });
    run_form(steps);
  }

 private:
  /// Each round starts from the stored codes, and only a Yes changes those.
  Move edit_codes() {
    const auto rows = rows_of(id_.application);
    std::vector<BigEndian<int16_t>> edited;
    std::vector<Step> fields;
    for (const SpecialCodeRow& row : rows) {
      // Each field keeps its position in `edited`, taken before the push below, and not a
      // reference to the element, since the vector may move its elements as it grows. The fields
      // run only after the loop, when `edited` is complete.
      fields.emplace_back([&edited, &row, at = edited.size()] {
        return enter_auth_code(row.row, kCodeColumn, edited[at], row.topic) ? Move::next()
                                                                            : Move::back();
      });
      edited.push_back(codes_.code(row.index()));
      show_code(row.row, kCodeColumn, edited.back());
    }
    if (run_form(fields) == FormEnd::backed_out) return leave_company();
    // Without a Yes this step runs again, and the new copy puts the stored codes back on the
    // screen.
    if (!ask_are_you_sure()) return Move::again();

    // `edited` was filled in the order of `rows`, so the same position serves both.
    for (size_t at = 0; at < rows.size(); ++at) codes_.code(rows[at].index()) = edited[at];
    codes_.save();
    return Move::finish();
  }

  Move leave_company() {
    codes_.discard();
    blank_at(kTitleRow, kLabelColumn, kAreaWidth);
    // Goes through the whole table, whichever rows were drawn. The width of 25 from column 26
    // reaches column 50 and so takes in the codes at 41 to 45.
    for (const SpecialCodeRow& row : kRows) blank_at(row.row, kLabelColumn, kAreaWidth);
    return Move::back();
  }

  // Needs the application already chosen, as it decides the rows. The label takes 14 positions
  // from column 26, which puts the bar in column 40, just before the code.
  void draw_labels() const {
    print_text_at(kTitleRow, kLabelColumn, Attr::normal, "Special Auth. Codes");
    for (const SpecialCodeRow& row : rows_of(id_.application))
      print_at(row.row, kLabelColumn, Attr::normal, "%-14s%c", row.label, vertical_line());
  }

  CompanyId id_;
  CompanyCodes codes_;
};

}  // namespace

void edit_special_auth_codes() { SpecialCodeEditor().run(); }

}  // namespace korvo
