// How a program ends. It never returns to a caller: it names its successor, or ends the process.
// Both throw, so destructors run on the way out, and only the program loop catches.
#pragma once

#include <string>
#include <string_view>

namespace korvo {

struct ProgramLeft {};

struct ProcessEnded {
  int signal = 0;  ///< Anything but 0 is printed and makes the exit status -1.
};

inline constexpr std::string_view kMainMenuName = "KORVO.OVR";

/// The key by which the program loop finds a program. No file of this name exists.
std::string run_name(std::string_view application, int program, std::string_view folder = {});

/// Goes on with the run name in `program_name_buffer`.
[[noreturn]] void leave_program();

[[noreturn]] void set_next_program(std::string_view folder, std::string_view application,
                                   int program);

/// The orderly exit.
[[noreturn]] void exit_program(int signal = 0);

/// The orderly exit from where nothing may be thrown, such as a destructor: what the program loop
/// releases at the end is released now, by the routine that it gave `set_orderly_exit`, and the
/// process ends without going back to its callers.
[[noreturn]] void exit_program_at_once(int signal = 0) noexcept;

/// `end` releases what is held, restores the terminal and returns the exit status.
void set_orderly_exit(int (*end)(int signal));

/// The orderly exit, when a hang-up or a termination request has come. Call it only where no writes
/// that belong together are under way.
void exit_if_asked_to();

/// The pause of every retry loop.
void short_delay();

/// A pause at which a hang-up or a termination request ends the process. It must not come between
/// writes that belong together.
void short_delay_or_exit();

}  // namespace korvo
