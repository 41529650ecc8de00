#include "utilsetup/customize/workbench.h"

#include "terminal/screen/frame.h"
#include "terminal/screen/writer.h"

namespace korvo {
namespace {

constexpr int kCaptionEnd = 69;

void put_in_force(const StationRecord& station) {
  set_attribute(Attr::normal);
  activate_station(station);
  set_attribute(Attr::normal);
}

}  // namespace

const StationRecord& Workbench::station() const {
  return stations_[works_on_all() ? common().console_number : working_station_];
}

void Workbench::change(const std::function<void(StationRecord&)>& edit) {
  if (works_on_all()) {
    for (StationRecord& each : stations_) edit(each);
  } else {
    edit(stations_[working_station_]);
  }
  if (works_on_own()) put_in_force(station());
}

void Workbench::replace(const StationRecord& record) {
  change([&](StationRecord& each) { each = record; });
}

void Workbench::show_working_station_caption() const {
  const std::string caption =
      works_on_all() ? "Currently Working With ALL Stations - Current "
                     : format_to_buffer("%2rCurrently Working With Station %2d - Current ",
                                        horizontal_line(), working_station_);
  print_text_at(kTopRuleRow, kCaptionEnd - static_cast<int>(caption.size()), Attr::titles, caption);
}

void Workbench::paint() const {
  paint_screen();
  show_working_station_caption();
}

TrialStation::TrialStation(const std::function<void(StationRecord&)>& edit) {
  StationRecord trial = backup_;
  edit(trial);
  put_in_force(trial);
}

TrialStation::~TrialStation() { put_in_force(backup_); }

}  // namespace korvo
