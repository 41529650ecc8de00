#pragma once

#include "utilsetup/configuration/config_file.h"
#include "utilsetup/configuration/terminal_types.h"

namespace korvo {

/// Edits `stations` in memory, on a full screen driven by this console's own. However the menu is
/// left, no station is in force afterwards, so nothing that was not saved outlasts it.
void run_customize_menu(StationTable& stations, TerminalTypes& types);

}  // namespace korvo
