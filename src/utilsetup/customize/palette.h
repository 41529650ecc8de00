// The attributes from which a station's user may pick.
#pragma once

#include <vector>

#include "core/layouts/configuration.h"

namespace korvo {

/// In the order of their numbers, each as the station stores it: one attribute byte for a PC
/// console, an ANSI sequence for a terminal. Empty for a terminal whose kind of display is unknown.
std::vector<Sequence> palette_of(const StationRecord& station);

}  // namespace korvo
