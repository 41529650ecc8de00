// This console's station: its definition, loaded once from UTCONFIG.DAT, and its working date.
#pragma once

namespace korvo {

/// Once in a process. Waits while UTCONFIG.DAT is held, and leaves for Specify Station when the
/// station cannot be loaded.
void load_station_definition();

/// The station's loading, when it comes, tells of the commits that wait: the main menu has
/// started before there was a station to tell of them.
void tell_of_commits_once_loaded();

enum class DateUpdate { on_a_new_day, always };

/// Sets the station's working date to today. Shows its failure.
void update_station_record(DateUpdate when);

}  // namespace korvo
