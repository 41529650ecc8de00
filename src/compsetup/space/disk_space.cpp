// Disk Space Usage: what new file sizes will cost, before any file is rebuilt.
#include "compsetup/dialogue.h"
#include "compsetup/programs.h"
#include "compsetup/space/space_table.h"
#include "core/process/switching.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

constexpr int kProgram = 6;
constexpr int kNameLabelColumn = 22;
constexpr int kNameColumn = 36;
constexpr int kRollLabelColumn = 68;
constexpr int kRollColumn = 73;

void paint_disk_space_header() {
  paint_screen();
  paint_selection_labels();
  print_at(kCompanyRow, kNameLabelColumn, Attr::normal, "Company Name");
  draw_rule(kCompanyRow + 1);
  paint_disk_space_columns();
}

Move measure_company(const CompanyId& id, DiskSpace& space) {
  // Local, so the dictionary is held only while the space is measured and not while the user looks
  // through the pages.
  OpenFile held;
  FileDictionary dictionary;
  if (show_company_name(id, kCompanyRow, kNameColumn) != Result::ok ||
      !hold_file_dictionary(id, held, dictionary)) {
    return Move::again();
  }
  work_with_company(id);

  const DiskSpaceOutcome outcome = measure_disk_space(id, dictionary, space);
  if (outcome.result == Result::ok) return Move::next();
  // The dictionary is let go before the error is shown. No Move follows goto_program, so that call
  // must not return.
  held.reset();
  show_error(Location::single_file_open, outcome.result, data_file(id, outcome.file).name);
  goto_program("P00");
}

Move roll_pages(const DiskSpace& space) {
  print_at(kCompanyRow, kRollLabelColumn, Attr::normal, "Roll   (Y/N)");
  size_t first = 0;
  do {
    // With nine masters the pages start at 0, 4 and 8, and another Y shows the first page again.
    first = show_disk_space_page(space, first);
  } while (ask_letter(kCompanyRow, kRollColumn, "YN", help(kProgram, 3), "Y") == 'Y');

  paint_disk_space_columns();
  // Blanking from column 36 to the edge removes both the company name and the roll question at
  // column 68, ready for the next company.
  blank_at(kCompanyRow, kNameColumn, kScreenColumns - kNameColumn);
  return Move::back();
}

void show_disk_space_usage() {
  CompanyId id;
  // Shared by the steps: the company step fills it and the last step shows it.
  DiskSpace space;
  run_form(
      {application_step(id, help(kProgram, 1)),
       company_step(id, help(kProgram, 2), {.accept = [&] { return measure_company(id, space); }}),
       [&] { return roll_pages(space); }});
}

}  // namespace

void run_disk_space_usage() {
  start_program({kProgram, "Disk Space Usage", "03.02"});
  // The loop has no exit of its own; the program is left from within the calls. The header is
  // painted afresh for each selection.
  for (;;) {
    paint_disk_space_header();
    run_select_line({"View"}, SelectType::program_menu);
    show_disk_space_usage();
  }
}

}  // namespace korvo
