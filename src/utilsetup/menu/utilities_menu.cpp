#include "utilsetup/menu/utilities_menu.h"

#include "core/process/reporting.h"
#include "core/process/switching.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

enum class Heading { installation, utilities, unlisted };

struct UtilitiesMenuRow {
  int number;  ///< What the user types, and the program's number.
  Heading heading;
  std::string_view caption;
};

constexpr UtilitiesMenuRow kMenu[] = {
    {1, Heading::installation, "System Help"},
    {2, Heading::installation, "Specify Station"},
    {3, Heading::installation, "Specify Printer"},
    {4, Heading::installation, "Specify Company Data"},
    {5, Heading::installation, "Specify File Sizes"},
    {6, Heading::installation, "Disk Space Usage"},
    {7, Heading::installation, "Specify Data Location"},
    {8, Heading::installation, "Initialize Data Files"},
    {9, Heading::installation, "Specify Program Location"},
    {10, Heading::utilities, "Expand/Convert Files"},
    {11, Heading::utilities, "Change Report Format"},
    {12, Heading::utilities, "Reorganize Data Files"},
    {13, Heading::utilities, "Backup/Restore Data"},
    {14, Heading::utilities, "Relink Files"},
    {99, Heading::unlisted, ""},
};

constexpr int kBoxColumn = 25;
constexpr int kBoxInnerWidth = 29;

void draw_menu() {
  int row = kFirstWorkRow;
  const auto draw_line = [&](std::string_view text) {
    print_at(row++, kBoxColumn, Attr::high, "%c%-*s%c", vertical_line(), kBoxInnerWidth, text,
             vertical_line());
  };
  const auto draw_programs = [&](Heading heading) {
    for (const UtilitiesMenuRow& program : kMenu) {
      if (program.heading == heading)
        draw_line(format_to_buffer(" %2d=%s", program.number, program.caption));
    }
  };
  draw_line("        Installation");
  draw_programs(Heading::installation);
  draw_line(repeat_char(horizontal_line(), kBoxInnerWidth));
  draw_line("         Utilities");
  draw_programs(Heading::utilities);
  while (row <= kLastWorkRow) draw_line("");
}

/// Returns when no program has that number.
void start_menu_entry(int number) {
  if (std::ranges::find(kMenu, number, &UtilitiesMenuRow::number) != std::end(kMenu))
    goto_program(format_to_buffer("P%s%02d", kUtilities, number));
}

[[noreturn]] void leave_to_main_program() {
  ensure_attribute(Attr::high);
  goto_main_menu();
}

}  // namespace

void run_utilities_menu() {
  start_program({.number = 0, .title = "Utilities", .version = "03.00"});
  paint_screen();
  draw_menu();
  for (;; show_error(Result::invalid_entry)) {
    const int choice = run_select_line({"#"}, SelectType::sub_selection);
    if (choice == kQuitChosen) leave_to_main_program();
    start_menu_entry(choice - 1);
  }
}

}  // namespace korvo
