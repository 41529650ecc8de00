// The page on which Specify Station offers the terminal types.
#pragma once

#include "utilsetup/configuration/terminal_types.h"

namespace korvo {

inline constexpr int kTypesPerListPage = 47;
inline constexpr int kCustomStation = 99;

/// From type `first` on, down to the prompt. A type that cannot be read ends the process.
void show_station_type_list(const TerminalTypes& types, int first, std::string_view station_name);

}  // namespace korvo
