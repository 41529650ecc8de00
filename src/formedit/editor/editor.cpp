/*
 * Runs the program's top menu, handing one Editor to the section and edit menus in turn, so that a
 * loaded section outlives each visit to them.
 */
#include "formedit/editor/editor.h"

#include "core/process/switching.h"
#include "formedit/editor/window.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"

namespace korvo {

void run_change_report_format() {
  enum Choice { quit = kQuitChosen, section_mode, edit_mode, format_mode };

  start_program({kEditorProgram, kFormatEditorTitle, "03.01"});
  Editor editor;
  paint_editor_header();
  for (;;) {
    clear_caption();
    const int choice =
        run_select_line({"Section Mode", "Edit Mode", "Format Mode"}, SelectType::sub_selection);
    if (choice == section_mode) {
      run_section_mode_menu(editor);
    } else if (choice == edit_mode && editor.section) {
      run_edit_mode_menu(editor);
    } else if (choice == edit_mode) {
      show_error(Result::invalid_entry);
    } else if (ask_save_edited_section(editor)) {
      // Reached for Format Mode and for quitting alike, once no section is loaded any more; until
      // then the menu comes back.
      goto_program(choice == format_mode ? "P98" : "P00");
    }
  }
}

}  // namespace korvo
