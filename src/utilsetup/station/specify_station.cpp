/*
 * Lets a console take a terminal type from a paged list, describe its own or customize what it
 * has. SpecifyStation opens both files once, keeps the station table in memory, writes changes
 * back and redraws the list after each command that does not quit. Control does not come back to
 * the caller: the loop is left only by ending the process or leaving the program.
 */
#include "utilsetup/station/specify_station.h"

#include "core/process/leaving.h"
#include "runtime/start.h"
#include "terminal/screen/output.h"
#include "terminal/screen/writer.h"
#include "utilsetup/configuration/help_topics.h"
#include "utilsetup/customize/customize_menu.h"
#include "utilsetup/station/console_dialogue.h"
#include "utilsetup/station/custom_terminal.h"
#include "utilsetup/station/type_list.h"

namespace korvo {
namespace {

constexpr size_t kChoiceLength = 2;
constexpr size_t kTypeNumberLength = 3;

[[noreturn]] void give_up(std::string_view reason) {
  show_and_wait(reason);
  exit_program();
}

/// True also when the adapter is missing but the user insists.
bool adapter_will_do(const StationRecord& type) {
  const VideoProbes present = probe_video();
  const bool lacks_colour = type.display_kind == DisplayKind::colour && !present.colour;
  const bool lacks_monochrome = type.display_kind == DisplayKind::monochrome && !present.monochrome;
  // A type that is written through the terminal needs no video adapter, so neither flag matters
  // for it.
  if (type.screen_access == ScreenWriter::terminal || !(lacks_colour || lacks_monochrome))
    return true;
  print_to_screen("\n\aSystem Not Set Up For %s. Are You Sure You Want To Do This? ",
                  lacks_colour ? "Color" : "Monochrome");
  return read_one_of("YN") == 'Y';
}

class SpecifyStation {
 public:
  [[noreturn]] void run() {
    open_files();
    take_name_of(own_station());
    for (int first_type_shown = 1;;) {
      exit_on_file_error(types_.read_header(), terminal_types_file());
      // Rolling past the last type starts over: with 60 types the pages begin at 1 and 48, and 95
      // wraps to 1.
      if (!types_.has(first_type_shown)) first_type_shown = 1;
      show_station_type_list(types_, first_type_shown, current_station_name_);

      const std::string entry = upper_case_string(read_line_echo(kChoiceLength));
      switch (character_at(entry, 0)) {
        case 'Q': quit();
        case 'C': customize(); break;
        case 'R': first_type_shown += kTypesPerListPage; break;
        default: choose(decimal_value(entry));
      }
    }
  }

 private:
  // A types file that cannot be opened and a configuration file in use get advice of their own;
  // the other failures take the general report.
  void open_files() {
    if (types_.open() != Result::ok) {
      give_up(
          format_to_buffer("\nFile %s cannot be opened, Please copy it into the\nappropriate "
                           "dirctory and try again.\n",
                           terminal_types_file().name));
    }
    const Result opened = config_.open();
    if (opened == Result::file_in_use) {
      give_up(
          format_to_buffer("\nFile %s is being used by another process - Please try again later.\n",
                           config_file().name));
    }
    exit_on_file_error(opened, config_file());
    exit_on_file_error(config_.read_stations(stations_), config_file());
  }

  // A console whose station is still undefined ends the process; one with a station goes through
  // leave_program.
  [[noreturn]] void quit() const {
    print_to_screen("\n");
    if (current_station_name_ == kUndefinedName) exit_program();
    leave_program();
  }

  void customize() {
    if (current_station_name_ == kUndefinedName)
      return show_and_wait("\n\aMust Specify Station Characteristics First.\n");
    run_customize_menu(stations_, types_);
    // The menu was handed the whole table, so the whole table is written, and the name is taken
    // again in case it has changed.
    exit_on_file_error(config_.write_stations(stations_), config_file());
    take_name_of(own_station());
  }

  void choose(int number) {
    // Tested first, so 99 means the custom station whatever the types file holds.
    if (number == kCustomStation) return define_custom_station();
    if (!types_.has(number)) return show_and_wait("\nInvalid Entry\a  ");

    StationRecord type;
    exit_on_file_error(types_.read(type, number), terminal_types_file());
    if (adapter_will_do(type)) save(type, "YN");
  }

  /// The answer S, which the question does not offer, is for whoever maintains the terminal types.
  void define_custom_station() {
    // A copy, so quitting halfway leaves the table as it was. S is accepted only if type 1 exists,
    // because save_as_type keeps asking until it gets the number of an existing type.
    StationRecord station = own_station();
    station.name = current_station_name_;
    if (edit_custom_terminal(station)) save(station, types_.has(1) ? "YNS" : "YN");
  }

  // Y puts the station into every entry and writes the whole table; N changes only this console's
  // entry and record. S writes a terminal type and leaves the table alone.
  void save(const StationRecord& station, std::string_view answers) {
    current_station_name_ = station.name.view().substr(0, kStationNameLength);
    print_to_screen("\nDo you want all system terminals configured like this one? (Y/N)  ");
    const char answer = read_one_of(answers);
    if (answer == 'S') return save_as_type(station);

    if (answer == 'Y') {
      stations_.fill(station);
      exit_on_file_error(config_.write_stations(stations_), config_file());
    } else {
      own_station() = station;
      exit_on_file_error(config_.write_station(station, common().console_number), config_file());
    }
  }

  // Replaces an existing type only: a number without a type rings the bell and is read again.
  void save_as_type(const StationRecord& station) const {
    print_to_screen("\nConfiguration number to save at ");
    int number = 0;
    while (!types_.has(number = decimal_value(read_line_echo(kTypeNumberLength)))) ring_bell();
    exit_on_file_error(types_.write(station, number), terminal_types_file());
  }

  StationRecord& own_station() { return stations_[common().console_number]; }

  void take_name_of(const StationRecord& station) {
    current_station_name_ = station.name.view().substr(0, decltype(station.name)::kCapacity);
  }

  TerminalTypes types_;
  ConfigFile config_;
  StationTable stations_;
  // Equal to kUndefinedName while the console has no station, which quit and customize test.
  std::string current_station_name_;
};

}  // namespace

void run_specify_station() {
  set_program_identity({.number = kStationProgram, .title = "Specify Station", .version = "03.02"});
  common().program_name_buffer = run_name(kUtilities, 0);
  set_attribute(Attr::normal);
  deactivate_station();
  SpecifyStation().run();
}

}  // namespace korvo
