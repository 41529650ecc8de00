// KORVOC <executable> <run name>: the step between two program executables. It becomes the one
// asked for, or the main menu when that cannot be found.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/console/hand_over.h"
#include "platform/console/signals.h"
#include "platform/system.h"

namespace korvo {
namespace {

constexpr const char* kMainExecutable = "KORVO.EXE";
constexpr int kEndedBySignal = 255;  // As the program executables end on a signal.

[[noreturn]] void end_with(const std::string& message, int status) {
  host::write_console(message);
  host::detach_console();
  std::exit(status);
}

void check_exec_out_of_memory(host::Status status, const std::string& name) {
  if (status != std::errc::not_enough_memory) return;
  end_with("\r\n\aInsufficient Memory Available. (" + name + ")", EXIT_SUCCESS);
}

std::string error_codes(host::Status status) {
  std::array<char, 48> text{};
  std::snprintf(text.data(), text.size(), "code: x'%04x' errno:%d", status.number(),
                status.number());
  return text.data();
}

/// Without a run name the target is started without one too, and so runs its own first program.
[[noreturn]] void run_launcher(const std::string& target,
                               std::optional<std::string_view> run_name) {
  const std::string name = target.substr(target.find_last_of("\\/:") + 1);
  const std::string programs = host::environment("QPROGS").value_or("");
  const auto become = [&](const std::string& file, bool passes_run_name) {
    host::prepare_console_hand_over();
    const host::Status status = passes_run_name ? host::replace_process(file, {*run_name})
                                                : host::replace_process(file, {});
    check_exec_out_of_memory(status, name);
    return status;
  };

  host::attach_console();
  // A request to end that was held across the hand-over that started us is not passed on again:
  // hand-overs that start no program that waits would otherwise pass it on for ever.
  if (const int signal = host::ending_signal(); signal != 0)
    end_with("\r\n  SIGNAL " + std::to_string(signal) + " CAUGHT!\r\n", kEndedBySignal);
  host::Status failure;
  for (const std::string& file : {target, programs + name})
    failure = become(file, run_name.has_value());
  const std::string not_found = "Program " + name + " Not Found.";
  host::write_console("\r\n\a" + not_found + "\r\n");
  host::leave_notice(not_found);
  for (const std::string& folder : {std::string(), programs}) {
    failure = become(folder + kMainExecutable, false);
  }
  end_with("\r\nError in loading overlay -" + target + ", " + error_codes(failure), EXIT_FAILURE);
}

}  // namespace
}  // namespace korvo

int main(int argc, char** argv) {
  korvo::run_launcher(argc > 1 ? argv[1] : "",
                      argc > 2 ? std::optional<std::string_view>(argv[2]) : std::nullopt);
}
