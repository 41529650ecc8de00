// A request to end only sets a flag, so that the orderly exit never lands between two writes that
// belong together. A crash restores the terminal and prints its line. Harmless signals end nothing,
// and a file-size limit or a closed pipe is a failed write.
#pragma once

#include <chrono>
#include <optional>

namespace korvo::host {

/// Called by `attach_console`.
void install_signal_handlers();

/// The signal that asked this process to end, or 0. The end of input counts as a hang-up.
int ending_signal();

// The rest serves the host layer itself.

/// Makes a closed pipe and a file-size limit fail the write instead of ending the process.
void ignore_write_signals();

/// Keeps requests to end, past and coming, for the next executable's `install_signal_handlers`.
void hold_ending_signals();

void note_hang_up();

/// Whether the terminal has changed its size since the last call.
bool take_resize();

enum class Direction { input, output };
enum class Wakening { ready, timed_out, resized, ending };

/// Sleeps until `descriptor` can be used or has failed. Only a wait for input without a time limit
/// is ended by a resize. No signal can slip in between the look at the flags and the sleep.
Wakening wait_on(int descriptor, Direction direction,
                 std::optional<std::chrono::milliseconds> limit = std::nullopt);

}  // namespace korvo::host
