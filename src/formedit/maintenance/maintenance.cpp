/*
 * Runs the format maintenance screen: it first finishes a Linking that an update left behind, then
 * loops over a select line and runs the chosen command. One FormatMaintenance lives through the
 * whole loop, so its entries carry over from command to command, while its files are closed after
 * each.
 */
#include "formedit/maintenance/maintenance.h"

#include "core/process/leaving.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"

namespace korvo {
namespace {

// With the command Copy the caption reads Format:Copy, and without a command just Format.
void show_caption(std::string_view command = {}) {
  clear_caption();
  print_at(kCaptionRow, kCaptionColumn, Attr::high, "Format%s%s", command.empty() ? "" : ":",
           command);
}

/// The last command's message stays.
void paint_maintenance_header() {
  const char bar = vertical_line();
  clear_lines(kFirstWorkRow, kLastWorkRow);
  print_at(kUpperSelectionRow, 0, Attr::normal,
           "Application%c       Company%c     Destination Company       Source Ver.%c", bar, bar,
           bar);
  print_at(kLowerSelectionRow, 0, Attr::normal,
           "    Program%c        Format%c     Section                     Dest Ver.%c ", bar, bar,
           bar);
  show_edge_columns(1);
  show_caption();
}

}  // namespace

void run_format_maintenance() {
  // The two lists must keep the same order: choices count from 1, and choice - 1 picks both
  // caption and command.
  static constexpr std::array<std::string_view, 3> kOptions{"Copy", "Delete", "Update"};
  static constexpr std::array kCommands{copy_format, delete_format, update_formats_from_master};

  start_program({kMaintenanceProgram, kFormatEditorTitle, "03.02"});
  paint_screen();
  relink_layout_file();
  for (FormatMaintenance state;;) {
    paint_maintenance_header();
    const int choice = run_select_line(kOptions, SelectType::sub_selection);
    if (choice == kQuitChosen) set_next_program({}, kUtilities, kEditorProgram);
    show_caption(kOptions[choice - 1]);
    kCommands[choice - 1](state);
    state.source.close();
    state.other_company.close();
  }
}

}  // namespace korvo
