/*
 * Lets the user change the system's date format and this station's working date as one form, and
 * writes both to the configuration file. The file is opened exclusively before the first question
 * and stays open until the writes are done, so no other station can change it in between. The
 * answers collect in local copies of the header and station records, and the shared settings take
 * them over only after the matching write has succeeded.
 */
#include "mainmenu/terminal_date.h"

#include "core/base/dates.h"
#include "core/dictionary/table_file.h"
#include "core/file_names.h"
#include "mainmenu/menu_screen.h"
#include "runtime/form.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr Field kDateField{.row = kTerminalDateRow, .col = kPanelValueColumn, .length = 8};

Move ask_date_order(DateOrder& order) {
  // The enum's number is the digit the user types, so the order in force can be offered as the
  // preset.
  const std::string preset = format_to_buffer("%d", order);
  print_at(kDateFormatRow, kPanelColumn, Attr::high, "Date Format %s (1=MM/DD/YY,2=DD/MM/YY)",
           preset);
  const auto digit = ask_letter(kDateFormatRow, kPanelValueColumn, "12", shared_help('F'), preset);
  if (!digit) return Move::back();
  order = *digit == '2' ? DateOrder::day_first : DateOrder::month_first;
  return Move::next();
}

/// An entry that is no date leaves the working date as it is.
Move ask_working_date(DateOrder order, StationRecord& station) {
  // Shown in the order just chosen, which need not be the one in force.
  std::string entry = date_in_order(station.working_date, order);
  if (ask_field(kDateField, entry, shared_help('M')) == FieldExit::back) return Move::back();
  const std::string date = normalize_date_text(entry, order, station.working_date);
  // Going through the day number turns the entry, typed in the chosen order, into the form that
  // the station record keeps.
  if (date != kNoDate)
    station.working_date = day_number_to_date_text(date_text_to_day_number(date, order));
  return Move::next();
}

bool succeeded(Location location, Result result) {
  return show_error(location, result, config_file().name) == Result::ok;
}

/// Each write is made whatever became of the one before, and what is in force follows what was
/// written. The failures are shown once the file is free again for the other stations.
void store_settings(const ConfigHeader& header, const StationRecord& station, OpenFile& file) {
  const Result header_written = write_record(header, 0, file);
  // If the header could not be written, the order read from the file stays in force.
  if (header_written == Result::ok) common().date_order = header.date_order;
  const Result station_written =
      write_record(station, station_record_number(common().console_number), file);
  if (station_written == Result::ok) common().active_station.working_date = station.working_date;
  const Result synced = sync_record_file(file);
  file.reset();
  for (const Result result : {header_written, station_written, synced})
    succeeded(Location::terminal_date, result);
}

}  // namespace

void edit_terminal_date() {
  OpenFile file;
  ConfigHeader header;
  const Result opened = open_briefly_held_file(config_file(), OpenMode::exclusive, file);
  if (!succeeded(Location::terminal_date, opened)) return;
  if (!succeeded(Location::program, read_record(header, 0, file))) return;

  const DateOrder in_force = common().date_order;
  // Whatever else the file holds counts as month first, so the question starts from one of its two
  // answers.
  if (header.date_order != DateOrder::day_first) header.date_order = DateOrder::month_first;
  // The order from the file applies while the form is open; leaving the form without completing it
  // puts the old one back.
  common().date_order = header.date_order;
  // A copy, so that a form left half way does not touch the shared station record.
  StationRecord station = common().active_station;
  // Both questions refer to the same header, so the date is asked for in the order that the first
  // one has just set.
  const FormEnd end = run_form({[&] { return ask_date_order(header.date_order); },
                                [&] { return ask_working_date(header.date_order, station); }});
  if (end == FormEnd::completed) return store_settings(header, station, file);
  common().date_order = in_force;
}

}  // namespace korvo
