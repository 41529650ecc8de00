// The cursor, and the window of 15 lines and 80 columns that follows it over the layout.
#pragma once

#include "formedit/section/items.h"

namespace korvo {

enum class Motion {
  next_line,
  first_line,
  last_line,
  line_end,
  line_start,
  previous_item,
  next_item,
  left,
  down,
  up,
  right,
  window_top,
  window_bottom,
  next_window,
  previous_window,
  none,
};

class Viewport {
 public:
  static constexpr int kLines = 15;
  static constexpr int kColumns = 80;

  /// With the cursor in the window's upper left corner.
  explicit Viewport(int line = 1) : cursor_{line, 1}, top_line_(line) {}

  /// Whether the window moved too.
  bool move(Motion motion, ItemView items);

  LayoutPlace cursor() const { return cursor_; }
  int top_line() const { return top_line_; }
  int left_column() const { return kLeftColumns[window_]; }

 private:
  static constexpr std::array kLeftColumns{1, 61, 121, 161};

  LayoutPlace destination(Motion motion, ItemView items) const;
  void scroll_layout_window(int step);
  void adjust_layout_cursor();
  bool shows_cursor_column() const;

  LayoutPlace cursor_;
  int top_line_;
  int window_ = 0;
};

}  // namespace korvo
