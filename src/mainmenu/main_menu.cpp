/*
 * Runs the main menu: it sets up the program's identity and the station, draws the screen once,
 * and then carries out one command after another without end. Options act on the menu in place and
 * redraw only the part they changed. An application is started by jumping to its program 00, and
 * quitting ends the process from inside the loop.
 */
#include "mainmenu/main_menu.h"

#include <tuple>

#include "core/process/leaving.h"
#include "core/process/switching.h"
#include "mainmenu/command_line.h"
#include "mainmenu/menu_screen.h"
#include "mainmenu/terminal_date.h"
#include "platform/console/hand_over.h"
#include "runtime/selection.h"
#include "runtime/start.h"
#include "runtime/station.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

/// Two characters after `prompt`. False when the user steps back.
bool ask_on_prompt_row(std::string_view prompt, std::string& entry, char help_letter) {
  print_text_at(clear_line(kPromptRow), 0, Attr::normal, prompt);
  // One column is left free between the prompt and the field.
  const int col = static_cast<int>(prompt.size()) + 1;
  return ask_field({.row = kPromptRow, .col = col, .length = 2, .upper_case = true}, entry,
                   shared_help(help_letter)) != FieldExit::back;
}

void show_application_help(const ApplicationMenu& menu) {
  // The error is the loop's step, so it shows only after a pass that found no application, and not
  // before the first question.
  for (;; show_error(Result::invalid_entry)) {
    std::string entry;
    if (!ask_on_prompt_row("Enter A Selection From The Menu Above", entry, 'I')) return;
    if (const ApplicationTableRow* row = menu.find(decimal_value(entry)))
      return show_help({.program = menu.meant_by(*row).number, .letter = 'O'}, kUtilities);
  }
}

bool enter_new_company() {
  for (;; show_error(Location::new_company, Result::invalid_entry)) {
    std::string entry = identity().company;
    if (!ask_on_prompt_row("Enter New Company Number", entry, 'H')) return false;
    // continue runs the loop's step, which shows the error. The next pass starts again from the
    // company in force, not from the rejected entry.
    if (!is_valid_company(entry)) continue;
    identity().company = entry;
    return true;
  }
}

void run_option(MenuOption option, ApplicationMenu& menu) {
  switch (option) {
    // There is no break, so exit_program() must not return, or the help would open.
    case MenuOption::quit: paint_screen(Paint::clear_only); exit_program();
    case MenuOption::help: show_application_help(menu); break;
    case MenuOption::terminal_date:
      edit_terminal_date();
      show_date_panel();
      break;
    case MenuOption::system_date:
      update_station_record(DateUpdate::always);
      show_date_panel();
      break;
    case MenuOption::new_company:
      if (!enter_new_company()) break;
      std::ignore = menu.set_company_for_applications(identity().company);
      // Drawn after a failure too, as the rows have been loaded again either way.
      draw_applications(menu);
      break;
  }
}

/// One of the left column is started even if its executable was not seen: the company's program
/// locations may put it in another folder.
void start_application(const ApplicationTableRow& row) {
  if (row.place == MenuPlace::right && !row.installed) {
    show_error(Result::not_installed);
    return;
  }
  if (row.number != kUtilitiesNumber) highlight_application(row);
  move_cursor(kMessageRow, 0);
  set_attribute(Attr::normal);
  // General Ledger, with code KVGL, gives PKVGL00.
  goto_program(format_to_buffer("P%s00", row.code));
}

}  // namespace

void run_main_menu() {
  // The launcher leaves this notice when it could not find a program and fell back to the main
  // menu. It is shown only after the menu is drawn, which would otherwise wipe it out.
  const std::string launcher_notice = blank_unprintable(host::take_notice());
  set_program_identity({.number = 0, .title = "", .version = "03.06", .application = kMainProgram});
  load_station_definition();
  set_attribute(Attr::normal);
  // Needs the station definition loaded just above.
  identity().company = common().active_station.last_company.view();

  ApplicationMenu menu;
  menu.load_application_table();
  update_station_record(DateUpdate::on_a_new_day);
  draw_main_menu(menu);
  if (!launcher_notice.empty()) show_notice(launcher_notice.substr(0, kScreenColumns - 1));
  for (;;) {
    const MenuCommand command = read_menu_command(menu);
    if (const auto* option = std::get_if<MenuOption>(&command)) {
      run_option(*option, menu);
    } else {
      // The menu line may stand for another application: choosing 3 starts Canadian Payroll when
      // that is the only payroll installed.
      start_application(menu.meant_by(*std::get<const ApplicationTableRow*>(command)));
    }
  }
}

}  // namespace korvo
