/*
 * Draws the main menu and the panels at its lower right. Positions are worked out from the
 * application numbers, so the drawing of a line and its later highlighting agree on where it is.
 * The frame clears the screen and must come first; the list and the date panel can be drawn again
 * alone, since they write over their old text in place.
 */
#include "mainmenu/menu_screen.h"

#include "core/base/dates.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

constexpr int kTitleRow = 1;
constexpr int kMakerRow = 2;
constexpr int kHeadingRuleRow = 3;
constexpr int kFirstListRow = 4;
constexpr int kUtilitiesRow = 11;
constexpr int kDateRuleRow = 13;
constexpr int kSystemDateRow = 16;
constexpr int kStationRuleRow = 17;

constexpr int kTitleColumn = 21;
constexpr int kMakerColumn = 18;
constexpr int kHelpCaptionColumn = 5;
constexpr int kLeftListColumn = 2;
constexpr int kLeftListEnd = 27;
constexpr int kCompanyColumn = 30;
constexpr int kDividerColumn = 39;
constexpr int kRightListColumn = 42;
constexpr int kRightListEnd = 77;
constexpr int kVersionColumn = 68;
constexpr int kRightEdge = kScreenColumns - 1;

constexpr int kFirstRightNumber = 90;

struct MenuLine {
  int row;
  int first_column;
  int last_column;
};

// Application 1 stands on row 4 and application 17 on row 20.
constexpr MenuLine left_line(int number) {
  return {kFirstListRow + number - 1, kLeftListColumn, kLeftListEnd};
}

constexpr MenuLine right_line(int number) {
  // 90 to 92 take rows 4 to 6. By the same sum 99 would land on row 13, which holds the rule above
  // the date panel, so Utilities has a row of its own.
  const int row = kFirstListRow + number - kFirstRightNumber;
  return {number == kUtilitiesNumber ? kUtilitiesRow : row, kRightListColumn, kRightListEnd};
}

MenuLine line_of(const ApplicationTableRow& row) {
  if (row.place == MenuPlace::right) return right_line(row.number);
  // Canadian Payroll shares Payroll's line. A hidden row would get that line too, so callers must
  // sort those out first.
  return left_line(row.place == MenuPlace::left ? row.number : kPayrollNumber);
}

struct SystemName {
  OsType type;
  std::string_view name;
};

constexpr SystemName kSystemNames[] = {
    {OsType::dos, " PC/MS-DOS 3.1+"},
    {OsType::netware, " Novell Netware 2.x"},
    {OsType::alloy, " Alloy NTNX or Multiware"},
    {OsType::etherseries, " 3Com Etherseries"},
    {OsType::netbios, " NetBIOS Network"},
    {OsType::pc_nfs, " PC-NFS Network"},
    {OsType::concurrent_dos, " Concurrent DOS 6.2+"},
};

void draw_screen_frame() {
  paint_screen(Paint::clear_only);
  draw_box(0, kBottomRuleRow, kRightEdge, Attr::titles);
  print_at(kHeadingRuleRow, kVersionColumn, Attr::titles, "Ver.%5.5s%2r", identity().version,
           horizontal_line());
  print_at(kBottomRuleRow, kHelpCaptionColumn, Attr::titles, "F1=Help");
}

void draw_heading() {
  print_at(kTitleRow, kTitleColumn, Attr::high, "Corvane Accounting System Main Menu");
  print_at(kMakerRow, kMakerColumn, Attr::normal, "Made and maintained by %s", kMakerName);
  // Fills columns 1 to 67, right up to the version text that starts in column 68.
  print_at(kHeadingRuleRow, 1, Attr::titles, "%67r", horizontal_line());
}

void draw_dividers() {
  for (int row = kFirstListRow; row <= kLastWorkRow; ++row)
    print_at(row, kDividerColumn, Attr::titles, "%c", vertical_line());
  // From column 40, 39 characters reach column 78 and leave the frame's right edge alone.
  for (const int row : {kDateRuleRow, kStationRuleRow})
    print_at(row, kDividerColumn + 1, Attr::titles, "%39r", horizontal_line());
}

void show_station_panel() {
  const auto* system = std::ranges::find(kSystemNames, common().os_type, &SystemName::type);
  const bool is_supported = system != std::end(kSystemNames);
  // This changes the shared setting, not just the display. The answer is kept in is_supported
  // beforehand, so the panel still says Undefined/Single User and not the name for DOS.
  if (!is_supported) common().os_type = OsType::dos;

  // Raised before each line, so the three lines stand on rows 18 to 20, below the rule.
  int row = kStationRuleRow;
  print_at(++row, kPanelColumn, Attr::normal, "Console Number %02d", common().console_number);
  print_at(++row, kPanelColumn, Attr::normal, "Root Version %s", kLibraryVersion);
  print_at(++row, kPanelColumn, Attr::normal, "Type %-25.25s",
           is_supported ? system->name : "Undefined/Single User");
}

}  // namespace

void draw_main_menu(const ApplicationMenu& menu) {
  draw_screen_frame();
  draw_heading();
  draw_dividers();
  draw_applications(menu);
  show_date_panel();
  show_station_panel();
}

void draw_applications(const ApplicationMenu& menu) {
  for (const ApplicationTableRow& row : menu.rows()) {
    // Canadian Payroll is skipped here because Payroll's row speaks for it through meant_by().
    if (row.place != MenuPlace::left && row.place != MenuPlace::right) continue;
    const ApplicationTableRow& meant = menu.meant_by(row);
    const MenuLine line = line_of(row);
    // Number and name are always the line's own; only the brightness and the company come from the
    // application it stands for.
    print_at(line.row, line.first_column, meant.installed ? Attr::high : Attr::normal, "%2d. %s",
             row.number, row.name);
    // Nothing is written when the application is not installed, and a company already on the
    // screen is not erased then.
    if (meant.installed && row.place == MenuPlace::left)
      print_at(line.row, kCompanyColumn, Attr::high, "%-2.2s", meant.company);
  }
}

void show_date_panel() {
  const DateOrder order = common().date_order;
  print_at(kDateFormatRow, kPanelColumn, Attr::normal, "Date Format %-24s",
           order == DateOrder::day_first ? "DD/MM/YY" : "MM/DD/YY");
  // This caption is two letters longer than the other two, so it starts two columns earlier and
  // all three values begin in column 55, where the entry fields are.
  print_at(kTerminalDateRow, kPanelColumn - 2, Attr::normal, "Terminal Date %s",
           working_date_display());
  print_at(kSystemDateRow, kPanelColumn, Attr::normal, "System Date %s",
           date_in_order(common().active_station.last_date_update, order));
  // The question for the date format reaches over the frame.
  print_at(kDateFormatRow, kRightEdge, Attr::titles, "%c", vertical_line());
}

void highlight_application(const ApplicationTableRow& row) {
  if (row.place == MenuPlace::hidden) return;
  const MenuLine line = line_of(row);
  // Covers the number and name only; in the left column the company, from column 30 on, stays
  // outside the bar.
  redraw_region(line.row, line.first_column, line.row, line.last_column, Attr::selector);
}

}  // namespace korvo
