// The display behind `show_error`: a line on the message row, a window, or console text.
#pragma once

#include "core/process/reporting.h"

namespace korvo {

/// The reporter that shows everything on this station's screen.
Reporter screen_reporter();

/// Keeps the frequent messages in memory. Only the first call of a process does anything.
void load_message_cache();

/// The running application's menu; from the main program, the main menu.
[[noreturn]] void goto_module_menu();

}  // namespace korvo
