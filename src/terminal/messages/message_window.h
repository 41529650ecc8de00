#pragma once

#include <span>

#include "core/base/bytes.h"
#include "terminal/screen/attributes.h"

namespace korvo {

using WindowLine = Text<61>;

enum class KeysOffer { standard_keys, none };

/// Shows the lines in a pop-up window, page by page if need be, until a key closes it. A last line
/// that begins with "Message" stays on every page, with the rule above it.
void show_message_window(std::span<const WindowLine> lines, Attr flags,
                         KeysOffer offer = KeysOffer::standard_keys);

}  // namespace korvo
