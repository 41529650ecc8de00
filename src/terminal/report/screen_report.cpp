/*
 * Shows a report as scrolling text and pauses for the reader. begin_scrolling and end_scrolling
 * must be called in pairs: between them the recording level is one lower and station_defined is
 * false, which makes a direct writer wrap and scroll as a console does. The caller counts the
 * lines and passes the count in with each one.
 */
#include "terminal/report/screen_report.h"

#include "terminal/entry/keys.h"
#include "terminal/entry/prompts.h"
#include "terminal/screen/output.h"
#include "terminal/screen/window_table.h"
#include "terminal/screen/writer.h"

namespace korvo {
namespace {

constexpr int kLinesBetweenPauses = 20;

void wait_for_the_reader() {
  print_to_screen("%-79.79s", kReturnPrompt);
  if (key_of(read_key()) == KeyCode::control_z) run_abort_menu(AbortMenu::console_text);
  discard_typed_keys();
}

}  // namespace

void begin_scrolling() {
  set_attribute(Attr::high);
  if (is_direct_video()) {
    writer::clear_whole_screen();
  } else {
    print_text_at(0, 0, Attr::high, common().active_station.screen_print);
  }
  move_cursor(kMessageRow, 0);
  --window_table().recording_level;
  common().station_defined = false;
}

void end_scrolling() {
  ++window_table().recording_level;
  common().station_defined = true;
}

void show_report_line(std::string_view line, int lines_printed) {
  // The count is of the lines before this one, so the pause comes ahead of the 21st and the 41st
  // line, and a report of exactly 20 lines does not pause here.
  if (lines_printed > 0 && lines_printed % kLinesBetweenPauses == 0) {
    wait_for_the_reader();
    print_to_screen("\r%40s\r", " ");
  }
  // With station_defined false, a direct writer moves to the next row as soon as column 79 is
  // filled. A line feed after 80 characters would then leave an empty row.
  const bool wraps_by_itself = is_direct_video() && line.size() == kScreenColumns;
  print_to_screen("%s%s", line, wraps_by_itself ? "" : "\n");
}

void pause_at_page_end() {
  print_console_text("\n\n");
  wait_for_the_reader();
  print_to_screen("\r%40s\r", " ");
}

void pause_at_report_end() {
  print_to_screen("\n\n%s", kReturnPrompt);
  read_key();
  clear_line(kMessageRow);
}

}  // namespace korvo
