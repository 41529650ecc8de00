// The station table in memory, and the station in it on which the editors of the customise menu
// work.
#pragma once

#include <functional>

#include "utilsetup/configuration/config_file.h"

namespace korvo {

class Workbench {
 public:
  static constexpr int kAllStations = -1;

  explicit Workbench(StationTable& stations) : stations_(stations) {}

  const StationTable& stations() const { return stations_; }

  int working_station() const { return working_station_; }
  void work_on(int station) { working_station_ = station; }
  bool works_on_all() const { return working_station_ == kAllStations; }
  bool works_on_own() const { return working_station_ == common().console_number; }

  /// What an editor starts from: for all stations, this console's.
  const StationRecord& station() const;

  /// Changes the working station, or every station. The change comes into force at once only when
  /// this console alone is worked on; the caller then paints the screen anew.
  void change(const std::function<void(StationRecord&)>& edit);
  void replace(const StationRecord& record);

  void show_working_station_caption() const;

  /// The standard screen with that caption.
  void paint() const;

 private:
  StationTable& stations_;
  int working_station_ = common().console_number;
};

/// While one lives, this console runs by another definition.
class TrialStation {
 public:
  explicit TrialStation(const std::function<void(StationRecord&)>& edit);
  TrialStation(const TrialStation&) = delete;
  TrialStation& operator=(const TrialStation&) = delete;
  ~TrialStation();

 private:
  StationRecord backup_ = common().active_station;
};

}  // namespace korvo
