#pragma once

namespace korvo {

/// UTIL00.
[[noreturn]] void run_utilities_menu();

}  // namespace korvo
