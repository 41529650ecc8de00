#pragma once

namespace korvo {

/// The program that the user starts, and in which the process ends.
[[noreturn]] void run_main_menu();

}  // namespace korvo
