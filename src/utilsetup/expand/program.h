#pragma once

namespace korvo {

/// UTIL10.
[[noreturn]] void run_expand_convert_files();

}  // namespace korvo
