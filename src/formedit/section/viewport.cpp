/*
 * Moves the cursor over the layout and makes the window follow it. A motion first yields a bare
 * target that may lie outside the layout; adjust_layout_cursor() then clamps it and shifts the
 * window until the cursor shows, so the targets need no bounds checks of their own.
 */
#include "formedit/section/viewport.h"

namespace korvo {
namespace {

constexpr int kVerticalStep = 5;

}  // namespace

bool Viewport::move(Motion motion, ItemView items) {
  const Viewport before = *this;
  if (motion == Motion::next_window) scroll_layout_window(+1);
  if (motion == Motion::previous_window) scroll_layout_window(-1);
  cursor_ = destination(motion, items);
  adjust_layout_cursor();
  return top_line_ != before.top_line_ || window_ != before.window_;
}

LayoutPlace Viewport::destination(Motion motion, ItemView items) const {
  const auto [line, column] = cursor_;
  const ItemView here = items_of_line(items, line);
  // Both searches need items sorted by place. The item before from_cursor starts strictly before
  // the cursor, so from inside an item previous_item goes to that item's own start.
  const auto from_cursor = std::ranges::lower_bound(items, cursor_, {}, &LayoutItem::place);
  const auto past_cursor = std::ranges::upper_bound(items, cursor_, {}, &LayoutItem::place);
  switch (motion) {
    case Motion::next_line: return {line + 1, 1};
    case Motion::first_line: return {1, 1};
    case Motion::last_line: return {last_line(items), 1};
    case Motion::line_end: return {line, here.empty() ? column : here.back().last_column()};
    case Motion::line_start: return here.empty() ? cursor_ : here.front().place();
    case Motion::previous_item:
      return from_cursor == items.begin() ? cursor_ : std::prev(from_cursor)->place();
    case Motion::next_item: return past_cursor == items.end() ? cursor_ : past_cursor->place();
    case Motion::left: return {line, column - 1};
    case Motion::down: return {line + 1, column};
    case Motion::up: return {line - 1, column};
    case Motion::right: return {line, column + 1};
    case Motion::window_top: return {top_line_, 1};
    case Motion::window_bottom: return {top_line_ + kLines - 1, 1};
    default: return cursor_;
  }
}

void Viewport::scroll_layout_window(int step) {
  constexpr int kWindows = kLeftColumns.size();
  // Adding kWindows keeps the sum from going negative: from window 0 a step of -1 gives (0 + 4 -
  // 1) % 4 = 3.
  window_ = (window_ + kWindows + step) % kWindows;
  // Neighbouring windows overlap, so going from window 0 to 1 leaves a cursor in column 70 alone
  // but takes one in column 10 to 61.
  if (!shows_cursor_column()) cursor_.column = left_column();
}

void Viewport::adjust_layout_cursor() {
  cursor_.line = std::clamp(cursor_.line, 1, kLayoutExtent);
  cursor_.column = std::clamp(cursor_.column, 1, kLayoutExtent);
  if (!shows_cursor_column()) {
    // The last window that begins at or before the cursor is taken: for column 130 three have
    // begun, which gives index 2 and left column 121.
    const auto windows_begun =
        std::ranges::count_if(kLeftColumns, [&](int left) { return left <= cursor_.column; });
    window_ = static_cast<int>(windows_begun) - 1;
  }
  while (cursor_.line >= top_line_ + kLines) top_line_ += kVerticalStep;
  while (cursor_.line < top_line_) top_line_ -= kVerticalStep;
  top_line_ = std::max(top_line_, 1);
}

bool Viewport::shows_cursor_column() const {
  return cursor_.column >= left_column() && cursor_.column < left_column() + kColumns;
}

}  // namespace korvo
