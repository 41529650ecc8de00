// The standard screen that every program draws, and the lines and boxes within it.
#pragma once

#include "terminal/screen/output.h"

namespace korvo {

enum class Paint { clear_and_frame, clear_only, frame_only };

/// Clearing also forgets every pop-up window.
void paint_screen(Paint mode = Paint::clear_and_frame);

/// Across the screen.
inline void draw_rule(int row, Attr flags = Attr::normal) {
  print_at(row, 0, flags, "%80r", horizontal_line());
}

/// The edges of a box that starts in column 0; what lies inside stays.
void draw_box(int top, int bottom, int right, Attr flags);

/// A bar of '*' that grows from column 2 over 75 columns.
class ProgressBar {
 public:
  explicit ProgressBar(int row) : row_(row) {}

  /// Whether the bar grew.
  bool show(double fraction);

 private:
  int row_;
  int end_ = 0;
};

}  // namespace korvo
