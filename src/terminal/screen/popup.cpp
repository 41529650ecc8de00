/*
 * Opens framed windows on a stack and repaints what they covered when they close. Each window has
 * its own cell buffer, so the text below survives in the buffers of the lower windows and of the
 * full screen. Windows close in the reverse order of opening.
 */
#include "terminal/screen/popup.h"

#include "terminal/screen/frame.h"
#include "terminal/screen/output.h"
#include "terminal/screen/window_table.h"

namespace korvo {
namespace {

/// What the windows below `closing` show at a screen position.
WindowCell cell_beneath(int closing, int row, int col) {
  const auto& entries = window_table().entries;
  // The search goes from the window just below down to entry 0, which covers the whole screen and
  // so ends it.
  int index = closing - 1;
  while (!entries[index].contains(row, col)) --index;
  return entries[index].cell(row - entries[index].top, col - entries[index].left);
}

void redraw_beneath(int closing) {
  const WindowEntry& window = window_table().entries[closing];
  // The cells come from the lower buffers, so they must not be recorded again, and their positions
  // are the screen's, which needs entry 0 as the current window.
  const UnrecordedOutput unrecorded;
  const FullScreenOutput full_screen;
  set_attribute(Attr::normal);
  for (int row = window.top; row <= window.top + window.max_row; ++row) {
    move_cursor(row, window.left);
    for (int col = window.left; col <= window.left + window.max_col; ++col) {
      const WindowCell cell = cell_beneath(closing, row, col);
      ensure_attribute(cell.flags);
      put_char(cell.shown());
    }
  }
  flush_console_output();
}

}  // namespace

bool open_popup_window(int top, int left, int height, int width, Attr flags) {
  WindowTable& table = window_table();
  if (table.current_window == WindowTable::kMaxPopups) return false;

  // With top 20 a height of 10 is cut to 3, so the window ends on row 23. The buffer needs one
  // more row and column than these values, as both are last positions counted from 0.
  height = std::min(height, kScreenRows - 1 - top);
  width = std::min(width, kScreenColumns - 1 - left);
  WindowEntry window{.top = top, .left = left, .max_row = height, .max_col = width};
  window.buffer = HeapBlock(sizeof(WindowCell) * (height + 1) * (width + 1), Location::program);
  window.cells = window.buffer.as_array<WindowCell>();
  table.entries[++table.current_window] = std::move(window);

  draw_box(0, height, width, flags);
  for (int row = 1; row < height; ++row) blank_at(row, 1, width - 1, flags);
  return true;
}

void close_popup_window() {
  if (!is_popup_open()) return;
  WindowTable& table = window_table();
  // The entry must keep its buffer until the redraw is over, because FullScreenOutput returns only
  // to a window that still has cells. The screen cursor stays behind the last redrawn cell.
  redraw_beneath(table.current_window);
  table.entries[table.current_window--] = {};
}

}  // namespace korvo
