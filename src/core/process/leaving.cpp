/*
 * Ends programs by throwing: `ProgramLeft` once the successor's name is stored, `ProcessEnded`
 * with a signal number. Where nothing may be thrown, the registered routine runs directly and
 * `std::exit` takes its status.
 */
#include "core/process/leaving.h"

#include <cstdlib>
#include <utility>

#include "core/base/format.h"
#include "core/process/state.h"
#include "platform/console/signals.h"
#include "platform/system.h"

namespace korvo {

// Program 3 of UTIL gives UTIL0302.OVR, with the folder in front if there is one.
std::string run_name(std::string_view application, int program, std::string_view folder) {
  return format_to_buffer("%s%4s%02d%02d.OVR", folder, application, program, kProgramLevel);
}

void leave_program() { throw ProgramLeft{}; }

void set_next_program(std::string_view folder, std::string_view application, int program) {
  common().program_name_buffer = run_name(application, program, folder);
  leave_program();
}

namespace {
int (*orderly_exit)(int signal) = nullptr;
}  // namespace

void exit_program(int signal) { throw ProcessEnded{signal}; }

void exit_program_at_once(int signal) noexcept {
  // A failure while the release itself runs must not start it again.
  if (auto* end = std::exchange(orderly_exit, nullptr)) std::exit(end(signal));
  std::exit(EXIT_SUCCESS);
}

void set_orderly_exit(int (*end)(int signal)) { orderly_exit = end; }

void short_delay() { host::pause(std::chrono::milliseconds(1)); }

void exit_if_asked_to() {
  if (const int signal = host::ending_signal(); signal != 0) exit_program(signal);
}

void short_delay_or_exit() {
  // Asked before the pause, so a request that comes during the pause is seen at the next call.
  exit_if_asked_to();
  short_delay();
}

}  // namespace korvo
