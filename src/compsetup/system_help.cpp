/*
 * Shows the help text of this program, then sets the utilities menu as what runs next.
 */
#include "compsetup/programs.h"
#include "core/process/leaving.h"
#include "runtime/start.h"
#include "terminal/messages/help.h"
#include "terminal/screen/frame.h"

namespace korvo {

void run_system_help() {
  constexpr int kProgram = 1;
  constexpr int kUtilitiesMenu = 0;
  start_program({kProgram, "System Help", "03.00"});
  paint_screen();
  show_help(help(kProgram, 0));
  set_next_program({}, kUtilities, kUtilitiesMenu);
}

}  // namespace korvo
