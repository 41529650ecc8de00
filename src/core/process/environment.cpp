/*
 * Works out which DOS or network the process runs on and refuses to start where it cannot run. The
 * probes give a detected type, OSTYPE may override it, and the chosen type fixes the printer limit
 * and, unless TERMNO is set, the source of the console number. These go into the shared state
 * before the folder variables are tested. A refusal prints its reason and throws through
 * `exit_program`, so nothing after it runs.
 */
#include "core/process/environment.h"

#include <utility>

#include "core/base/format.h"
#include "core/file_names.h"
#include "core/folders.h"
#include "core/process/leaving.h"
#include "core/process/reporting.h"

namespace korvo {
namespace {

constexpr std::pair kOldestDos{3, 10};
constexpr int kNetworkShellProbes = 4;

[[noreturn]] void refuse_to_start(const std::string& reason) {
  reporter().print_text(reason + "\nExiting to Operating System.\n");
  exit_program();
}

int console_number_on(OsType type) {
  if (const auto number = host::environment("TERMNO")) return decimal_value(*number);
  switch (type) {
    case OsType::netbios: return static_cast<Byte>(character_at(host::machine_name(), 0));
    case OsType::netware:
    case OsType::alloy:
    case OsType::concurrent_dos: return host::terminal_number();
    default: return 0;
  }
}

int highest_printer_on(OsType type) {
  switch (type) {
    case OsType::netware: return 10;
    case OsType::alloy: return 7;
    case OsType::concurrent_dos: return kPrinterCount - 1;
    default: return 5;
  }
}

void check_environment_path(const char* variable) {
  const auto folder = host::environment(variable);
  if (!folder) return;
  // The length is tested first, so an overlong folder is refused without being probed. An unset
  // variable passes.
  if (folder->size() <= kLongestPath && test_directory_writable(*folder, console_probe_name()))
    return;
  refuse_to_start(format_to_buffer(
      "\n\nInvalid Environment Variable \"%s\".\nPlease correct and re-try.", variable));
}

}  // namespace

std::optional<OsType> detect_os_type(const host::SystemProbes& probes, Detection detection) {
  // Two zero vectors are equal as well, hence the test against 0.
  if (probes.station_vector != 0 && probes.station_vector == probes.lock_vector)
    return OsType::alloy;
  if (probes.network_shell_answers == kNetworkShellProbes) return OsType::netware;
  if (!probes.concurrent_version) return OsType::dos;

  const auto version = static_cast<Byte>(*probes.concurrent_version);
  if (detection == Detection::lenient) return version >= 'b' ? OsType::concurrent_dos : OsType::dos;
  if (version == 'b' || version == '0') return OsType::concurrent_dos;
  return std::nullopt;
}

void check_environment(Detection detection, const host::SystemProbes& probes) {
  // Pairs compare by major number first: 3.9 is refused, 4.0 passes.
  if (std::pair(probes.dos_major, probes.dos_minor) < kOldestDos)
    refuse_to_start("\nMSDOS Version must be 3.10 or greater.");

  const auto detected = detect_os_type(probes, detection);
  if (!detected) {
    refuse_to_start(
        "\nConcurrent DOS Version 6.2 (286) and Version 3.0 (386), or greater, is"
        "\nrequired to run the Corvane Accounting System.");
  }
  // A system refused above never gets here, whatever OSTYPE says. A number without a case of its
  // own gets printer limit 5 and, unless TERMNO is set, console 0.
  const auto chosen = host::environment("OSTYPE");
  const OsType type = chosen ? static_cast<OsType>(decimal_value(*chosen)) : *detected;

  common().os_type = type;
  common().highest_printer_number = highest_printer_on(type);
  // The remainder of a negative number is negative, so it is shifted and taken again: -1 becomes
  // 31. On NetBIOS a machine name beginning with 'A' (65) gives console 1.
  common().console_number =
      (console_number_on(type) % kConsoleCount + kConsoleCount) % kConsoleCount;

  for (const char* variable : {"QUSER", "QPROGS", "QFILES"}) check_environment_path(variable);
}

}  // namespace korvo
