#pragma once

namespace korvo {

/// UTIL12.
[[noreturn]] void run_reorganize_data_files();

}  // namespace korvo
