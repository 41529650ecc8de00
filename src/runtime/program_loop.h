#pragma once

#include "runtime/program_table.h"

namespace korvo {

/// The `main` of every program executable. Runs one program after another, each naming the next:
/// its own in this process, and the others by handing the process over to the launcher. The first
/// argument, if there is one, is the run name to start with. Returns the exit status.
int run_program_loop(const ProgramTable& table, int argc, char** argv);

}  // namespace korvo
