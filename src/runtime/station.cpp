#include "runtime/station.h"

#include <tuple>
#include <utility>

#include "core/base/dates.h"
#include "core/dictionary/table_file.h"
#include "core/file_names.h"
#include "core/process/leaving.h"
#include "core/records/recovery.h"
#include "core/records/replacement.h"
#include "terminal/entry/keys.h"
#include "terminal/messages/messages.h"
#include "terminal/screen/output.h"
#include "terminal/screen/writer.h"

namespace korvo {
namespace {

/// Set while the main menu waits for the station's loading to tell of commits that wait.
bool tells_of_commits = false;

constexpr int kSpecifyStation = 2;

/// `insert` names the file in the message of `error`.
[[noreturn]] void run_specify_station_overlay(Result error = Result::ok,
                                              const std::string& insert = config_file().name) {
  show_error(Location::station_load, error, insert);
  set_next_program({}, kUtilities, kSpecifyStation);
}

Result open_config_when_free(OpenFile& file) {
  const auto open = [&] { return open_record_file(config_file(), OpenMode::shared, file); };
  Result result = open();
  if (result != Result::file_in_use) return result;

  print_to_screen(
      "\n\aThe %s file is locked. Another station may be"
      "\nusing Utility Program 2, Specify Station. Processing"
      "\nwill continue as soon as the file is unlocked."
      "\n         Press 'Q' to Quit\n",
      config_file().name);
  while ((result = open()) == Result::file_in_use) {
    if (key_waiting() && upper_case_char(read_key()) == 'Q') exit_program();
    host::pause(std::chrono::milliseconds(50));
  }
  return result;
}

}  // namespace

void tell_of_commits_once_loaded() { tells_of_commits = true; }

void load_station_definition() {
  if (common().station_defined) return;

  OpenFile file;
  ConfigHeader header;
  StationRecord station;
  Result result = open_config_when_free(file);
  if (result == Result::not_found) run_specify_station_overlay();
  if (result != Result::ok) run_specify_station_overlay(result, config_file().path());
  result = read_record(header, 0, file);
  if (result == Result::ok)
    result = read_record(station, station_record_number(common().console_number), file);
  file.reset();
  if (result != Result::ok || !station.is_set_up()) run_specify_station_overlay(result);

  common().date_order =
      header.date_order <= DateOrder::day_first ? header.date_order : DateOrder::unset;
  activate_station(station);
  common().station_defined = true;
  // Now it can tell of a commit that a process left half done and that cannot be finished.
  std::ignore = finish_interrupted_commits(std::exchange(tells_of_commits, false) ? Telling::tell
                                                                                  : Telling::quiet);
}

void update_station_record(DateUpdate when) {
  const std::string today = format_current_date_time().date;
  if (when == DateUpdate::on_a_new_day && common().active_station.last_date_update == today) return;

  const auto succeeded = [](Result result) {
    return show_error(Location::station_update, result, config_file().name) == Result::ok;
  };
  OpenFile file;
  if (!succeeded(open_briefly_held_file(config_file(), OpenMode::exclusive, file))) return;

  // Read again, so that what another program changed in the meantime survives.
  const int32_t number = station_record_number(common().console_number);
  StationRecord station;
  const Result read = read_record(station, number, file);
  if (read != Result::ok) station = common().active_station;
  station.working_date = today;
  station.last_date_update = today;
  const Result written = write_record(station, number, file);
  file.reset();

  activate_station(station);
  set_attribute(Attr::normal);
  succeeded(read != Result::ok ? read : written);
}

}  // namespace korvo
