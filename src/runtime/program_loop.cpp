#include "runtime/program_loop.h"

#include <tuple>
#include <utility>

#include "core/base/text.h"
#include "core/file_names.h"
#include "core/process/leaving.h"
#include "core/records/locks.h"
#include "core/records/recovery.h"
#include "core/records/replacement.h"
#include "platform/console/console.h"
#include "runtime/station.h"
#include "terminal/entry/keys.h"
#include "terminal/messages/messages.h"
#include "terminal/report/report.h"
#include "terminal/screen/output.h"
#include "terminal/screen/window_table.h"
#include "terminal/screen/writer.h"

namespace korvo {
namespace {

constexpr std::string_view kLauncher = "KORVOC.EXE";
constexpr int kNotStarted = 1;

// A run name ends with the program code, the level digits and ".OVR".
constexpr size_t kApplicationLength = 4;
constexpr size_t kCodeLength = 6;
constexpr size_t kShortestRunName = 12;
constexpr size_t kLongestRunName = 69;

/// What a program leaves behind once its destructors have run.
void release_program_resources() {
  reset_report_output();
  release_all_locks();
  close_all_files();
  release_window_buffers();
  heap_reset();
}

/// Before a program touches any file, what a process that ended left half done is finished. Only
/// the main menu tells of what cannot be, and only a station can: without one, its loading tells.
void finish_interrupted_commits_first(Telling telling) {
  if (telling == Telling::tell && !common().station_defined) {
    tell_of_commits_once_loaded();
    telling = Telling::quiet;
  }
  std::ignore = finish_interrupted_commits(telling);
}

void run_resident_program(void (*entry)(), Telling telling) {
  finish_interrupted_commits_first(telling);
  try {
    entry();
  } catch (const ProgramLeft&) {
  }
  release_program_resources();
  if (common().station_defined) move_cursor(kMessageRow, 0);
  common().message_shown = false;
}

std::string executable_name(std::string name, int group) {
  if (name != kMainMenuName) {
    const size_t number = name.size() - kShortestRunName + kApplicationLength;
    name.replace(number, kCodeLength - kApplicationLength, format_to_buffer("%02d", group));
  }
  constexpr std::string_view kExtension = ".EXE";
  return name.replace(name.size() - kExtension.size(), kExtension.size(), kExtension);
}

/// Returns only when the launcher is neither in the current folder nor among the programs.
host::Status start_other_executable(const std::string& name, int group) {
  // A request to end is held across a hand-over; one that came during the last one ends here, or
  // a chain of hand-overs that start no program that waits would never end.
  exit_if_asked_to();
  // The next executable cannot say what this one has left untold.
  tell_closings_before_leaving();
  flush_console_output();
  deactivate_station();
  host::prepare_console_hand_over();
  host::Status status;
  for (const std::string& folder : {std::string(), program_folder()}) {
    const std::string launcher = folder + std::string(kLauncher);
    status = host::replace_process(launcher, {executable_name(name, group), name});
    if (status != std::errc::not_enough_memory) continue;
    print_to_screen("\n\aInsufficient Memory Available. (%s)", launcher);
    exit_program();
  }
  host::attach_console();
  return status;
}

/// Succeeds when a program of this executable has run and left.
host::Status load_program(const ProgramTable& table, const std::string& name) {
  const bool is_main = name == kMainMenuName;
  if (!is_main && (name.size() < kShortestRunName || name.size() > kLongestRunName))
    return std::errc::invalid_argument;
  const std::string code =
      is_main ? name : name.substr(name.size() - kShortestRunName, kCodeLength);

  const auto row = std::ranges::find(table.rows, code, &ProgramTableRow::code);
  if (row != table.rows.end() && row->entry) {
    run_resident_program(row->entry, is_main ? Telling::tell : Telling::quiet);
    return {};
  }
  if (!code.starts_with(table.identity_name.substr(0, kApplicationLength)))
    return start_other_executable(name, 0);
  if (row == table.rows.end()) return std::errc::no_such_file_or_directory;
  return start_other_executable(name, row->group);
}

/// Program codes are matched the way the host matches file names, ignoring case; the folder in
/// front stays as it was given.
std::string with_upper_case_code(std::string name) {
  if (upper_case_string(name) == kMainMenuName) return std::string(kMainMenuName);
  if (name.size() < kShortestRunName) return name;
  const size_t code = name.size() - kShortestRunName;
  return name.replace(code, kShortestRunName, upper_case_string(name.substr(code)));
}

/// The menu of the application that ran last, then the main program, then nothing.
std::string fall_back_from(const std::string& name, host::Status failure) {
  print_to_screen("\nError in loading overlay -%s, code: x'%04x' errno:%d:", name, kNotStarted,
                  failure.number());
  if (name == kMainMenuName) {
    print_to_screen(" status -%d.\n", kNotStarted);
    exit_program();
  }
  print_to_screen("\nTouch any key to continue:");
  read_key();
  const std::string application = std::exchange(identity().application, {});
  return application.empty() ? std::string(kMainMenuName) : run_name(application, 0);
}

[[noreturn]] void run_programs(const ProgramTable& table) {
  check_environment(table.detection);
  for (std::string& next = common().program_name_buffer;;) {
    next = next.empty() ? std::string(kMainMenuName) : with_upper_case_code(next);
    const std::string name = next;
    if (const host::Status status = load_program(table, name); !status.ok())
      next = fall_back_from(name, status);
  }
}

int end_process(int signal) {
  release_program_resources();
  if (signal != 0) print_to_screen("\r\n  SIGNAL %d CAUGHT!\r\n", signal);
  flush_console_output();
  host::detach_console();
  return signal == 0 ? 0 : -1;
}

}  // namespace

int run_program_loop(const ProgramTable& table, int argc, char** argv) {
  host::attach_console();
  reporter() = screen_reporter();
  set_orderly_exit(end_process);
  common().program_name_buffer = argc > 1 ? argv[1] : table.identity_name;
  try {
    run_programs(table);
  } catch (const ProcessEnded& ended) {
    return end_process(ended.signal);
  }
}

}  // namespace korvo
