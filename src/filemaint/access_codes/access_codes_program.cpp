/*
 * Runs the menu loop: each round repaints the header and the program codes screen, then opens the
 * editor that was picked. An editor's return only starts the next round, never ends the loop.
 */
#include "filemaint/access_codes/access_codes_program.h"

#include "filemaint/access_codes/code_editors.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"

namespace korvo {

void run_change_auth_codes_program() {
  constexpr int kProgramCodesChosen = 1;
  start_program({kAccessCodesProgram, "Change Auth. Codes", "03.00"});
  for (;;) {
    paint_selection_header();
    draw_program_codes_screen();
    if (run_select_line({"Program", "Special"}, SelectType::program_menu) == kProgramCodesChosen) {
      edit_program_auth_codes();
    } else {
      edit_special_auth_codes();
    }
  }
}

}  // namespace korvo
