#pragma once

namespace korvo {

/// SORT00: runs the jobs of this console's job file, then the program that they name. After a
/// failure it says what failed and ends the process, so that program starts only on sorted files.
[[noreturn]] void sort_program_main();

}  // namespace korvo
