/*
 * Runs the customise menu over a table of stations and a page of the available station types. A
 * workbench holds the stations and knows which of them is worked on; the menu either changes that
 * choice, gives the station another type, or hands the workbench to an editor. Prompts use one row
 * and leave the table standing, while an editor is followed by a full repaint. A station is put in
 * force when the menu is built and taken out again when it is destroyed.
 */
#include "utilsetup/customize/customize_menu.h"

#include "core/file_names.h"
#include "runtime/form.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/output.h"
#include "terminal/screen/writer.h"
#include "utilsetup/configuration/help_topics.h"
#include "utilsetup/customize/editors.h"

namespace korvo {
namespace {

constexpr int kHeadingRow = 2;
constexpr int kFirstTableRow = 4;
// Two columns of 16 hold the stations 0 to 31. kNameColumns has one entry for each column, so a
// kConsoleCount above 32 would read past it.
constexpr int kTableRows = 16;
constexpr int kNameColumns[] = {4, 29};
constexpr int kTypeColumn = 50;
constexpr int kTypeNameColumn = 54;
constexpr int kTypeWidth = 30;

// These columns lie in the blanks before the bracket of each prompt. "Select New Station Number To
// Work With" is 38 characters long, so its field takes 39 and 40. A change of wording has to move
// them.
constexpr int kStationFieldColumn = 39;
constexpr int kTypeForAllFieldColumn = 41;
constexpr int kTypeForOneFieldColumn = 47;

// Cast from the result of the select line, so the order must be that of the choices in
// choose_option, starting one above kQuitChosen.
enum class Option { quit = kQuitChosen, station, type, keyboard, windows, attributes };

/// A two-character entry on the prompt row, until `accept` takes one or the user steps back.
void ask_on_prompt_row(std::string_view prompt, int col, const HelpTopic& topic,
                       const std::function<Move(const std::string&)>& accept) {
  print_text_at(clear_line(kPromptRow), 0, Attr::normal, prompt);
  std::string entry;
  const Field field{.row = kPromptRow, .col = col, .length = 2, .upper_case = true};
  // A form of a single step, whose end is ignored: taking an entry and stepping back both lead to
  // the menu. `prepare` empties the entry, so a rejected one does not come back.
  run_form({field_step(entry, {.field = field,
                               .topic = topic,
                               .prepare = [&] { entry.clear(); },
                               .accept = [&] { return accept(entry); }})});
  clear_line(kPromptRow);
}

class CustomizeMenu {
 public:
  CustomizeMenu(StationTable& stations, TerminalTypes& types) : bench_(stations), types_(types) {
    activate_station(bench_.station());
    common().station_defined = true;
  }
  // A copy would take the station out of force a second time when destroyed.
  CustomizeMenu(const CustomizeMenu&) = delete;
  CustomizeMenu& operator=(const CustomizeMenu&) = delete;

  // The attribute and cursor are set first, while the station that drives the screen is still in
  // force.
  ~CustomizeMenu() {
    set_attribute(Attr::normal);
    move_cursor(kMessageRow, 0);
    deactivate_station();
  }

  void run() {
    show_station_table();
    for (;;) {
      // The station and type choices refresh what they change themselves; only the editors go
      // through run_editor.
      switch (choose_option()) {
        case Option::quit: return;
        case Option::station: select_station_number(); break;
        case Option::type: select_station_type(); break;
        case Option::keyboard: run_editor(designate_function_keys); break;
        case Option::windows: run_editor(specify_window_characters); break;
        case Option::attributes: run_editor(specify_screen_attributes); break;
      }
    }
  }

 private:
  static Option choose_option() {
    // Relies on the order of ScreenWriter: whatever stands behind monochrome is offered colors.
    const std::string_view last =
        screen_writer() > ScreenWriter::monochrome ? "Colors" : "Attribs.";
    return Option{
        run_select_line({"Station", "Type", "Keyboard", "Windows", last}, SelectType::restricted)};
  }

  // The editor leaves its own screen behind, so the table is painted anew, which also starts the
  // types at their first page.
  void run_editor(void (*editor)(Workbench&)) {
    editor(bench_);
    show_station_table();
  }

  void select_station_number() {
    ask_on_prompt_row("Select New Station Number To Work With    (0-31,A=All)", kStationFieldColumn,
                      kStationNumberHelp, [&](const std::string& entry) {
                        const int number = decimal_value(entry);
                        // This check comes before the one for `A`, so `A` gets through only while
                        // decimal_value gives it a number in range.
                        if (number < 0 || number >= kConsoleCount) return reject();
                        bench_.work_on(trim(entry) == "A" ? Workbench::kAllStations : number);
                        bench_.show_working_station_caption();
                        return Move::next();
                      });
  }

  void select_station_type() {
    const bool all = bench_.works_on_all();
    // The two texts differ in length, so each has a field column of its own.
    const std::string whom =
        all ? "All Stations    "
            : format_to_buffer("Station Number %2d     ", bench_.working_station());
    ask_on_prompt_row(
        format_to_buffer("Select New Station Type For %s(1-%d,R=Roll)", whom, types_.count()),
        all ? kTypeForAllFieldColumn : kTypeForOneFieldColumn, kStationTypeHelp,
        [&](const std::string& entry) {
          // Rolling shows the next page and asks again, so the user can leaf through the types
          // before entering a number.
          if (trim(entry) != "R") return assign_type(decimal_value(entry));
          list_station_types_page();
          return Move::again();
        });
  }

  // The type is read into a record of its own first, so a failed read is reported and leaves the
  // workbench untouched.
  Move assign_type(int number) {
    if (!types_.has(number)) return reject();
    StationRecord type;
    if (show_error(types_.read(type, number), terminal_types_file().name) != Result::ok)
      return Move::abandon();
    bench_.replace(type);
    // If the bench works on this console's own station, the whole table is drawn again, lines
    // included. Otherwise fresh names are enough.
    bench_.works_on_own() ? show_station_table() : show_station_names();
    return Move::next();
  }

  void show_station_table() {
    bench_.paint();
    const char bar = vertical_line();
    const char dash = horizontal_line();
    print_at(kHeadingRow, 0, Attr::normal,
             "No.%cStation Name        %cNo.%cStation Name        %cAvailable Station Types", bar,
             bar, bar, bar);
    print_at(kHeadingRow + 1, 0, Attr::normal, "%3r%c%20r%c%3r%c%20r%c%30r", dash, bar, dash, bar,
             dash, bar, dash, bar, dash);
    for (int line = 0; line < kTableRows; ++line) {
      print_at(kFirstTableRow + line, 0, Attr::normal, "%3d%c%20r%c%3d%c%20r%c", line, bar, ' ',
               bar, line + kTableRows, bar, ' ', bar);
    }
    show_station_names();
    // Has to come before the listing, which starts at this number and moves it on.
    type_page_start_ = 1;
    list_station_types_page();
  }

  void show_station_names() const {
    // Station 19 has its name on the fourth table row, in the second column.
    for (int station = 0; station < kConsoleCount; ++station) {
      print_at(kFirstTableRow + station % kTableRows, kNameColumns[station / kTableRows],
               Attr::high, "%-20.20s", bench_.stations()[station].name);
    }
  }

  /// Each call shows the next page, and the first follows the last.
  void list_station_types_page() {
    // With 20 types the first call shows 1 to 16 and leaves 17 as the start. The second shows 17
    // to 20 and leaves 21, which does not exist, so the third begins at 1 again.
    bool readable = types_.read_header() == Result::ok;
    if (!types_.has(type_page_start_)) type_page_start_ = 1;
    for (int row = kFirstTableRow; row < kFirstTableRow + kTableRows; ++row) {
      StationRecord type;
      // Once false, this stays false for the page: after the last type or a failed read the
      // remaining rows are only blanked, and the start no longer moves.
      readable = readable && types_.has(type_page_start_) &&
                 types_.read(type, type_page_start_) == Result::ok;
      blank_at(row, kTypeColumn, kTypeWidth);
      if (!readable) continue;
      print_at(row, kTypeColumn, Attr::high, "%3d", type_page_start_++);
      print_at(row, kTypeNameColumn, Attr::high, "%-25.25s", type.name);
    }
  }

  Workbench bench_;
  TerminalTypes& types_;
  // The number of the type that the next page begins with.
  int type_page_start_ = 1;
};

}  // namespace

void run_customize_menu(StationTable& stations, TerminalTypes& types) {
  // The menu lives for this statement alone, so its destructor has run before the function
  // returns.
  CustomizeMenu(stations, types).run();
}

}  // namespace korvo
