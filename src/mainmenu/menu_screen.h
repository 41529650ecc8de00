#pragma once

#include "mainmenu/applications.h"

namespace korvo {

// The date panel, where Terminal Date has its fields too.
inline constexpr int kDateFormatRow = 14;
inline constexpr int kTerminalDateRow = 15;
inline constexpr int kPanelColumn = 43;
inline constexpr int kPanelValueColumn = 55;

/// A system type that is not supported counts as DOS from then on.
void draw_main_menu(const ApplicationMenu& menu);

void draw_applications(const ApplicationMenu& menu);
void show_date_panel();

/// Puts the selector bar on the application's line, if it has one.
void highlight_application(const ApplicationTableRow& row);

}  // namespace korvo
