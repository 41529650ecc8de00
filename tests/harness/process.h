// Starting a program on a terminal, and what /proc tells of it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvo::test {

struct Launch {
  std::string executable = {};
  std::vector<std::string> arguments = {};

  /// Added to PATH, TERM=xterm and LANG=C.UTF-8, or replacing them. Nothing else is inherited.
  std::map<std::string, std::string> environment = {};

  std::string folder = ".";

  /// No file can be written beyond this many bytes. It binds the prefix too.
  std::optional<std::uint64_t> file_size_limit = std::nullopt;

  /// A command that runs the executable:
  /// `{"strace", "-o", "/dev/null", "-e", "inject=fsync:error=EIO"}`.
  std::vector<std::string> prefix = {};
};

/// Starts a new session whose controlling terminal and standard streams are `terminal`.
pid_t start_process(const Launch& launch, int terminal);

/// `root` and its descendants, parents first.
std::vector<pid_t> process_tree(pid_t root);

/// Whether the process sleeps, with no time limit, until its standard input has a byte.
bool sleeps_until_key(pid_t process);

/// Whether the process is inside the system call `number`, also while a tracer holds it there.
bool is_in_system_call(pid_t process, long number);

}  // namespace korvo::test
