/*
 * Sends a report's lines to the chosen destination and counts them per page. One shared state
 * holds the destination, the page, the open file and the first failure, and lines pass through
 * `send_line`, including those that fill a page. After a failure no line is written until
 * `close_report_destination` returns the failure and clears it. `end_report_output` leaves a
 * printer job open, and the closing call ends it.
 */
#include "terminal/report/report.h"

#include <tuple>
#include <utility>

#include "core/records/record_file.h"
#include "terminal/report/printer_port.h"
#include "terminal/report/report_state.h"
#include "terminal/report/screen_report.h"
#include "terminal/screen/frame.h"
#include "terminal/screen/window_table.h"

namespace korvo {
namespace {

ReportOutputState state;

bool has_failed() { return state.failure != Result::ok; }

void note_result(Location location, Result result) {
  if (result == Result::ok || has_failed()) return;
  state.failure = result;
  common().message_shown = false;  // No older message may hide this one.
  show_error(location, result, state.file_name);
}

void send_to_printer(std::string_view bytes) {
  if (!has_failed()) note_result(Location::report_line, write_printer(bytes));
}

void send_to_aux_port(std::string_view bytes) {
  const UnrecordedOutput off_the_screen;
  print_console_text(bytes);
}

void switch_aux_port(bool on) {
  // The codes go out only when the state changes, so suspending twice sends nothing more.
  if (std::exchange(state.aux_port_on, on) == on) return;
  send_to_aux_port(on ? common().active_station.aux_on : common().active_station.aux_off);
}

void open_report_file() {
  // Each line for a file calls this, so a file closed by `suspend_report_output` is opened again
  // when the report goes on.
  if (state.file || has_failed()) return;
  OpenFile file;
  const Result result = open_record_file(state.file_name, OpenMode::exclusive, file);
  if (result == Result::ok) state.file = std::move(file);
  note_result(Location::report_start, result);
}

void send_to_file(std::string_view bytes) {
  open_report_file();
  if (state.file) note_result(Location::report_line, append_bytes(text_bytes(bytes), *state.file));
}

void close_report_file() {
  if (!state.file) return;
  // After a failure the sync is skipped, but the file is still closed and released.
  const Result synced = has_failed() ? Result::ok : sync_record_file(*state.file);
  const Result closed = state.file->close();
  state.file.reset();
  note_result(Location::report_line, synced != Result::ok ? synced : closed);
}

void send_line(std::string_view line) {
  if (has_failed()) return;
  const auto ended = [](std::string_view text) { return std::string(text) + "\r\n"; };
  const bool only_blanks = line.find_first_not_of(' ') == std::string_view::npos;
  // On paper a blank line needs only its line ending, while a file gets the blanks as they came.
  const std::string_view on_paper = only_blanks ? "" : line;
  switch (state.destination) {
    case Destination::none: break;
    case Destination::screen: show_report_line(line, state.page.lines_printed); break;
    case Destination::printer:
    case Destination::printer_in_mode: send_to_printer(ended(on_paper)); break;
    case Destination::aux_port: send_to_aux_port(ended(on_paper)); break;
    case Destination::file: send_to_file(ended(line)); break;
  }
  ++state.page.lines_printed;
}

bool is_page_begun() { return state.page.lines_printed > 0; }

void finish_printer_job() {
  // The page is filled while the mode is still on; the off codes follow, and must precede the
  // close to belong to the same job.
  if (is_page_begun()) finish_report_page();
  if (state.destination == Destination::printer_in_mode) send_to_printer(state.off_codes);
  note_result(Location::report_line, close_printer());
}

}  // namespace

ReportOutputState& report_state() { return state; }
ReportPage& report_page() { return state.page; }
Destination report_destination() { return state.destination; }

Reported start_report_output() {
  state.watch.emplace();
  switch (state.destination) {
    case Destination::screen:
      if (!std::exchange(state.screen_scrolls, true)) begin_scrolling();
      break;
    case Destination::printer_in_mode: send_to_printer(state.on_codes); break;
    case Destination::aux_port: switch_aux_port(true); break;
    case Destination::file: open_report_file(); break;
    default: break;
  }
  return {state.failure};
}

Reported output_report_line(std::string_view line) {
  send_line(line);
  // The check runs if the last layout section allowed it. Page filling skips it by calling
  // `send_line` directly.
  if (state.layout_printing) check_print_interrupt();
  return {state.failure};
}

Reported finish_report_page() {
  if (state.destination == Destination::screen) {
    pause_at_page_end();
  } else if (state.page.ends_with_form_feed) {
    send_line("\f");
  } else {
    // With 60 lines on a page of 66, six blank lines follow. The loop must also test for failure,
    // because `send_line` stops counting once the report has failed.
    const std::string blank_line = repeat_char(' ', state.page.line_width);
    while (state.page.lines_printed < state.page.length && !has_failed()) send_line(blank_line);
  }
  state.page.lines_printed = 0;
  return {state.failure};
}

// A printer job is left alone, since closing it would split the report into two jobs.
void suspend_report_output() {
  switch_aux_port(false);
  close_report_file();
}

Reported end_report_output() {
  if (state.destination == Destination::screen) {
    if (is_page_begun()) pause_at_report_end();
    if (std::exchange(state.screen_scrolls, false)) end_scrolling();
    discard_typed_keys();
  }
  // After an interruption the file is already closed, so the page of an abandoned report is not
  // filled.
  if (state.file && is_page_begun()) finish_report_page();
  suspend_report_output();
  return {state.failure};
}

Result close_report_destination() {
  if (state.destination == Destination::screen) {
    if (std::exchange(state.screen_scrolls, false)) end_scrolling();
    paint_screen(Paint::clear_only);
  } else if (state.destination == Destination::aux_port && is_page_begun()) {
    // `end_report_output` has switched the port off, but the rest of the page must still reach it.
    switch_aux_port(true);
    finish_report_page();
  } else if (state.destination == Destination::printer ||
             state.destination == Destination::printer_in_mode) {
    finish_printer_job();
  }
  // Closing the file may show a failure with `file_name`, so this comes before the name is
  // cleared.
  suspend_report_output();
  state.destination = Destination::none;
  state.file_name.clear();
  state.page.lines_printed = 0;
  return std::exchange(state.failure, Result::ok);
}

void reset_report_output() {
  switch_aux_port(false);
  if (state.screen_scrolls) end_scrolling();
  // The report was given up, so it no longer matters how its job ends.
  std::ignore = close_printer();
  if (!state.abandoned_work_file.empty())
    std::ignore = host::remove_file(state.abandoned_work_file);
  // The steps above read the flags and the path from the state, so it is replaced last.
  state = {};
}

}  // namespace korvo
