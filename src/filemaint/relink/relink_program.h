#pragma once

namespace korvo {

/// UTIL14, Relink Files: rebuilds the chains from master records through their details.
[[noreturn]] void run_relink_program();

}  // namespace korvo
