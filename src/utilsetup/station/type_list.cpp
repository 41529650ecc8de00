/*
 * Prints the page line by line from heading to prompt on a screen it has just scrolled empty,
 * reading the types one at a time.
 */
#include "utilsetup/station/type_list.h"

#include "terminal/screen/output.h"
#include "utilsetup/station/console_dialogue.h"

namespace korvo {
namespace {

constexpr int kTypesPerLine = 3;

// Pads or cuts the text to exactly 79 characters.
void print_line(std::string_view text) { print_to_screen("%-79.79s\n", text); }
void print_rule() { print_to_screen("%79r\n", '-'); }

void show_heading(std::string_view types_version) {
  print_to_screen(
      "                                Specify Station              Ver.UTIL02 %s%30r\n",
      identity().version, ' ');
  print_rule();
  print_to_screen("%24r*** UTSCRNDF.DAT Ver. %s  ***%22r\n", ' ', types_version, ' ');
}

// An entry takes 3 + 1 + 22 = 26 characters, so three fill 78 of the 79 columns. A full page of 47
// types leaves two on the 16th line, where the custom station becomes the third. With 6 types it
// stands on a line of its own.
void list_types(const TerminalTypes& types, int first) {
  std::string line;
  for (int listed = 0; listed < kTypesPerListPage && types.has(first + listed);) {
    StationRecord type;
    exit_on_file_error(types.read(type, first + listed), terminal_types_file());
    line += format_to_buffer("%3d-%-22.22s", first + listed, type.name);
    if (++listed % kTypesPerLine != 0) continue;
    print_line(line);
    line.clear();
  }
  print_line(line + format_to_buffer("%3d-Custom Station", kCustomStation));
}

}  // namespace

void show_station_type_list(const TerminalTypes& types, int first, std::string_view station_name) {
  set_attribute(Attr::normal);
  scroll_console_clear();
  show_heading(types.version());
  list_types(types, first);
  print_rule();
  print_line(format_to_buffer("Currently Set Up As %s For Console Number %d\n\n", station_name,
                              common().console_number));
  print_to_screen("Select- Quit,Roll,Customize,#:");
}

}  // namespace korvo
