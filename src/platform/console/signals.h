// A request to end only sets a flag, so that the orderly exit never lands between two writes that
// belong together. A crash restores the terminal and prints its line. Harmless signals end nothing,
// and a file-size limit or a closed pipe is a failed write.
#pragma once

namespace korvo::host {

/// Called by `attach_console`.
void install_signal_handlers();

/// The signal that asked this process to end, or 0. The end of input counts as a hang-up.
int ending_signal();

}  // namespace korvo::host
