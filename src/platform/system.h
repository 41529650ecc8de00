// The process, the clock and what kind of system this is.
#pragma once

#include <chrono>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace korvo::host {

std::optional<std::string> environment(const char* name);

/// Replaces this process by the executable `name`, which also becomes its argument 0. Returns only
/// when that fails.
Status replace_process(std::string_view name, std::initializer_list<std::string_view> arguments);

struct LocalTime {
  int year, month, day, hour, minute;
};
LocalTime local_time();

/// Whether a file or folder whose time is `time` may yet change and keep that time. A file system
/// may keep its times in whole seconds, so a time within the clock's last two seconds proves
/// nothing yet.
bool is_recent(const timespec& time);

/// Sleeps, with the screen kept up to date.
void pause(std::chrono::microseconds time);

/// What the host says to the questions by which the system type is told.
struct SystemProbes {
  int dos_major = 3;
  int dos_minor = 10;
  int network_shell_answers = 0;  ///< How many of the four network shell probes were answered.
  unsigned station_vector = 0;    ///< Where the station service of a multi-user board lives.
  unsigned lock_vector = 0;       ///< Where its lock service lives.
  std::optional<char> concurrent_version = std::nullopt;
};

/// A Linux host answers as DOS 3.10 with no network.
constexpr SystemProbes probe_system() { return {}; }

std::string machine_name();

/// The number in the name of this process's terminal (7 for /dev/pts/7); 0 without one.
int terminal_number();

}  // namespace korvo::host
