// The screen of a PC console: one grid of cells that stands for monochrome memory, colour memory
// and the BIOS alike. Nothing here writes to the terminal; `show_console` draws what changed.
#pragma once

#include <cstdint>

namespace korvo::host {

inline constexpr int kVideoRows = 24;
inline constexpr int kVideoColumns = 80;

struct Cell {
  std::uint8_t character = ' ';  ///< Code page 437.
  std::uint8_t attribute = 0;    ///< Blink, three bits of background, four of foreground.

  bool operator==(const Cell&) const = default;
};

/// A position outside the screen is ignored.
void put_video_cell(int row, int column, Cell cell);

/// Where the terminal's cursor is left after drawing; kept within the screen.
void set_video_cursor(int row, int column);

/// Moves every row up by one and fills the last with blanks of `attribute`.
void scroll_video(std::uint8_t attribute);

void clear_video(std::uint8_t attribute);
void ring_video_bell();

}  // namespace korvo::host
