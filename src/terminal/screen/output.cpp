/*
 * Sends text to the screen writer and keeps the current window's record in step with it. The print
 * functions place the cursor, put the attribute in force, pass each character through put_char and
 * then flush. move_cursor turns window positions into screen positions, and put_char records while
 * the recording level is above 0.
 */
#include "terminal/screen/output.h"

#include "platform/console/console.h"
#include "terminal/screen/window_table.h"
#include "terminal/screen/writer.h"

namespace korvo {
namespace {

// The flags last given to set_attribute, stored with each recorded cell. use_pc_attribute does not
// change them, so after it ensure_attribute with the same flags would do nothing; only
// set_attribute brings the attribute back.
Attr current_attribute_flags = Attr::normal;

}  // namespace

void put_char(char c) {
  writer::write_character(c);
  WindowTable& table = window_table();
  if (table.recording_level > 0) table.current().record({c, current_attribute_flags});
}

void move_cursor(int row, int col) {
  WindowEntry& window = window_table().current();
  // A pop-up holds the cursor within its last row and column. In one at row 5 with max_row 6, a
  // request for row 9 becomes 6, which is screen row 11. On the full screen the position is taken
  // as given.
  window.row = is_popup_open() ? std::min(row, window.max_row) : row;
  window.col = is_popup_open() ? std::min(col, window.max_col) : col;
  writer::position_cursor(window.top + window.row, window.left + window.col);
}

void set_attribute(Attr flags) {
  current_attribute_flags = flags;
  writer::select_attribute(flags);
}

void ensure_attribute(Attr flags) {
  if (flags != current_attribute_flags) set_attribute(flags);
}

void flush_console_output() {
  writer::show_cursor();
  host::show_console_if_due();
}

void show_console_output() {
  writer::show_cursor();
  host::show_console();
}

void print_text_at(int row, int col, Attr flags, std::string_view text) {
  move_cursor(row, col);
  ensure_attribute(flags);
  for (const char c : text) put_char(c);
  flush_console_output();
}

void print_console_text(std::string_view text) {
  for (const char c : text) {
    if (c == '\n') put_char('\r');
    put_char(c);
  }
  flush_console_output();
}

int clear_line(int row) {
  // Writing the last column of the last row would scroll some terminals.
  const int screen_width = row == kMessageRow ? kScreenColumns - 1 : kScreenColumns;
  blank_at(row, 0, is_popup_open() ? window_table().current().max_col : screen_width);
  return row;
}

void clear_lines(int first_row, int last_row) {
  for (int row = first_row; row <= last_row; ++row) clear_line(row);
}

void redraw_region(int top, int left, int bottom, int right, Attr flags) {
  const WindowEntry& window = window_table().current();
  left = std::clamp(left, 0, window.max_col);
  right = std::min(right, window.max_col);
  for (int row = std::clamp(top, 0, window.max_row); row <= std::min(bottom, window.max_row);
       ++row) {
    // The row is gathered before it is printed, because printing records into the same cells. The
    // new flags are recorded too.
    std::string text;
    for (int col = left; col <= right; ++col) text += window.cell(row, col).shown();
    print_text_at(row, left, flags, text);
  }
}

}  // namespace korvo
