/*
 * Keeps the cells and the cursor of the full screen and of each pop-up. record follows written
 * characters as a screen would, but the image does not scroll: at the last row, new lines
 * overwrite that row.
 */
#include "terminal/screen/window_table.h"

#include <utility>

namespace korvo {

void WindowEntry::record(WindowCell written) {
  const auto next_row = [&] {
    col = 0;
    row = std::min(row + 1, max_row);
  };
  if (written.character == '\b') col = std::max(col - 1, 0);
  if (written.character == '\r') col = 0;
  if (written.character == '\n') next_row();
  if (static_cast<uint8_t>(written.character) < ' ') return;

  // The wrap waits for the next character, so col may stand at max_col + 1 after a full row. It
  // also keeps the cell index below within the row.
  if (col > max_col) next_row();
  if (row >= 0 && row <= max_row && col >= 0) cell(row, col) = written;
  ++col;
}

WindowTable& window_table() {
  static WindowTable table;
  return table;
}

void release_window_buffers() {
  WindowTable& table = window_table();
  // Entry 0 is left out because its cells refer to screen_image; resetting it would cut that tie.
  for (WindowEntry& entry : std::span(table.entries).subspan(1)) entry = {};
  table.current_window = 0;
}

FullScreenOutput::FullScreenOutput() : window_(std::exchange(window_table().current_window, 0)) {}

FullScreenOutput::~FullScreenOutput() {
  // If the pop-ups were released in the meantime, the old window has no cells and output stays on
  // the full screen.
  if (!window_table().entries[window_].cells.empty()) window_table().current_window = window_;
}

}  // namespace korvo
