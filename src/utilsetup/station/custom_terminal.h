#pragma once

#include "core/layouts/configuration.h"

namespace korvo {

inline constexpr size_t kStationNameLength = 22;

/// Asks, in console text, for a terminal's name, control sequences and cursor addressing. False
/// when the user quits, which may leave `station` partly changed.
[[nodiscard]] bool edit_custom_terminal(StationRecord& station);

}  // namespace korvo
