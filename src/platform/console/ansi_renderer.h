#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/code_page.h"
#include "platform/console/console.h"
#include "platform/console/video.h"

namespace korvo::host {

inline constexpr std::string_view kPlainRendition = "\x1b[0m";
inline constexpr std::string_view kClearTerminal = "\x1b[0m\x1b[H\x1b[2J";

/// A grid of cells, and the ANSI text that brings a terminal up to date with it. A cell that was
/// never written is never drawn: whatever the terminal shows there stays.
class AnsiRenderer {
 public:
  AnsiRenderer(Adapter adapter, Encoding encoding) : adapter_(adapter), encoding_(encoding) {}

  void put(int row, int column, Cell cell);
  void set_cursor(int row, int column);
  void scroll(std::uint8_t attribute);
  void clear(std::uint8_t attribute);
  void set_adapter(Adapter adapter);

  /// The terminal may show anything now, so the next frame draws every written cell.
  void invalidate();

  /// What changed since the last frame; empty when nothing did.
  std::string take_frame();

  /// Whether every cell has been written, and with a blank.
  bool is_blank() const;

 private:
  using Row = std::array<std::optional<Cell>, kVideoColumns>;
  using Grid = std::array<Row, kVideoRows>;

  struct Position {
    int row = 0;
    int column = 0;
    bool operator==(const Position&) const = default;
  };

  void draw_scrolling(std::string& frame);
  void draw_cells(std::string& frame);
  void move_to(std::string& frame, Position position);

  Adapter adapter_;
  Encoding encoding_;
  Grid wanted_{};
  Grid shown_{};
  std::optional<Position> cursor_;
  std::optional<Position> shown_cursor_;
  int unshown_scrolls_ = 0;
  bool owns_terminal_ = false;  ///< Nothing of an earlier screen is meant to be seen any more.
  bool clear_first_ = false;
};

}  // namespace korvo::host
