// A terminal cannot be read back, so everything shown is also recorded in its window's buffer.
#pragma once

#include "core/process/heap.h"
#include "terminal/screen/attributes.h"

namespace korvo {

struct WindowCell {
  char character = 0;  ///< 0 where nothing was ever written.
  Attr flags = Attr::normal;

  char shown() const { return static_cast<uint8_t>(character) < ' ' ? ' ' : character; }
};

struct WindowEntry {
  int top = 0;
  int left = 0;
  int max_row = kScreenRows - 1;  ///< A pop-up's frame lies on its first and last row and column.
  int max_col = kScreenColumns - 1;
  int row = 0;  ///< The window's own cursor.
  int col = 0;
  HeapBlock buffer{};
  std::span<WindowCell> cells{};

  /// By screen position.
  bool contains(int screen_row, int screen_col) const {
    return screen_row >= top && screen_row <= top + max_row && screen_col >= left &&
           screen_col <= left + max_col;
  }

  WindowCell& cell(int window_row, int window_col) const {
    return cells[window_row * (max_col + 1) + window_col];
  }

  void record(WindowCell written);
};

struct WindowTable {
  static constexpr int kMaxPopups = 9;

  WindowTable() { entries[0].cells = screen_image; }

  WindowEntry& current() { return entries[current_window]; }

  std::array<WindowCell, kScreenRows * kScreenColumns> screen_image;
  std::array<WindowEntry, 1 + kMaxPopups> entries;  ///< The full screen, then the pop-ups.
  int current_window = 0;
  int recording_level = 0;  ///< Characters are recorded while it is above 0.
};

WindowTable& window_table();

inline bool is_popup_open() { return window_table().current_window != 0; }

/// Forgets every pop-up window without drawing anything.
void release_window_buffers();

/// While one lives, output goes to the full screen, whatever windows are open.
class FullScreenOutput {
 public:
  FullScreenOutput();
  FullScreenOutput(const FullScreenOutput&) = delete;
  FullScreenOutput& operator=(const FullScreenOutput&) = delete;
  ~FullScreenOutput();

 private:
  int window_;
};

/// While one lives, what is written is not recorded: for control sequences and for redrawing.
class UnrecordedOutput {
 public:
  UnrecordedOutput() { --window_table().recording_level; }
  UnrecordedOutput(const UnrecordedOutput&) = delete;
  UnrecordedOutput& operator=(const UnrecordedOutput&) = delete;
  ~UnrecordedOutput() { ++window_table().recording_level; }
};

}  // namespace korvo
