// Framed windows over the screen, up to nine deep.
#pragma once

#include "terminal/screen/attributes.h"

namespace korvo {

/// `height` and `width` are the window's last row and column, cut to the screen. Output then goes
/// to the new window. False, with nothing changed, when nine are open.
[[nodiscard]] bool open_popup_window(int top, int left, int height, int width, Attr flags);

/// Redraws what lay beneath.
void close_popup_window();

}  // namespace korvo
