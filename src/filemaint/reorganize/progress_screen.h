#pragma once

#include "engines/reorganize/reorganize.h"

namespace korvo {

inline constexpr int kReorganizeProgram = 12;

/// The frame in which a reorganize shows how far it is. It also watches for the pause key.
ReorganizeProgress progress_screen();

}  // namespace korvo
