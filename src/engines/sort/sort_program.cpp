#include "engines/sort/sort_program.h"

#include <tuple>

#include "core/file_names.h"
#include "core/process/leaving.h"
#include "core/process/switching.h"
#include "engines/sort/sort_folder.h"
#include "engines/sort/sorter.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr std::string_view kVersion = "03.01";

/// Outlives the run: a later job that names no program returns to the same one.
std::string saved_next_program;

void show_sort_progress(const SortProgress& progress, int64_t records) {
  print_to_screen("\rSORT Ver. %s  Phase %3d.", kVersion, progress.phase);
  if (progress.steps == 1) {
    print_to_screen(" Sorting %ld Records.     ", records);
  } else {
    const int blanks = progress.phase == SortPhase::merging ? 10 : 6;
    print_to_screen(" Run %d of %d.%*r", progress.step, progress.steps, blanks, ' ');
  }
  show_console_output();  // A phase draws nothing more until it ends.
}

void print_failure(const SortOutcome& outcome, std::string_view file) {
  const Result status = outcome.result;
  const auto refuse = [&](std::string_view reason) {
    print_to_screen("\r\nCan't sort '%s'. %s.\r\n", file, reason);
  };
  switch (outcome.failure) {
    case SortFailure::none: return;
    case SortFailure::open: return print_to_screen("Can't open '%s'. sts=%d.\r\n", file, status);
    case SortFailure::key_outside_record: return refuse("Key is outside the record");
    case SortFailure::key_too_long: return refuse("Key is too long");
    case SortFailure::too_many_runs: return refuse("Too many runs");
    case SortFailure::record_read:
      return print_to_screen("\r\nRead fail. record %ld. sts=%d.\r\n", outcome.record, status);
    case SortFailure::run_write: return print_to_screen("\r\nWrite fail %d.\r\n", status);
    case SortFailure::merge_read: return print_to_screen("Read error (%d).\r\n", status);
    case SortFailure::merge_write: return print_to_screen("Write error (%d).\r\n", status);
    case SortFailure::copy_back_read:
      return print_to_screen("copyback: Read error (%d).\r\n", status);
    case SortFailure::copy_back_write:
      return print_to_screen("copyback: Write error (%d).\r\n", status);
  }
}

bool create_scratch_files(const std::string& folder, SortScratch& scratch) {
  for (int number = 0; number < std::ssize(scratch); ++number) {
    const std::string path = sort_scratch_file(number, folder);
    if (auto result = scratch[number].create(path); result != Result::ok) {
      print_to_screen("Can't create temp file (%s).  status = %d.\r\n", path, result);
      return false;
    }
  }
  return true;
}

bool run_jobs(Slot job_file, const std::string& folder, Bytes area) {
  SortScratch scratch;
  if (!create_scratch_files(folder, scratch)) return false;

  for (int32_t number = 0;; ++number) {
    SortJobRecord job;
    if (auto result = read_record(job, number, job_file); result != Result::ok) {
      if (result == Result::end_of_file) return true;
      print_to_screen("Work file read error. sts=%d.\r\n", result);
      return false;
    }
    if (!job.next_program.view().empty()) saved_next_program = job.next_program.view();

    const SortOutcome outcome = run_sort_job(job, area, scratch, [&](const SortProgress& progress) {
      show_sort_progress(progress, job.count());
    });
    print_failure(outcome, job.file);
    if (!outcome.ok()) return false;
  }
}

bool run_job_file(Bytes area) {
  std::string folder;
  OpenFile job_file;
  Result result = find_sort_folder(identity(), folder, " - ");
  const std::string path = sort_job_file(folder);
  if (result == Result::ok) result = open_record_file(path, OpenMode::exclusive, job_file);
  if (result != Result::ok) {
    print_to_screen("Can't open work file (%s). sts=%d.\r\n", path, result);
    return false;
  }
  const bool sorted = run_jobs(job_file, folder, area);
  std::ignore = delete_record_file(job_file);  // The next hand-off would overwrite it.
  return sorted;
}

}  // namespace

void sort_program_main() {
  const bool is_small = common().os_type == OsType::alloy;
  print_to_screen("\rSORT Ver. %s%s", kVersion, is_small ? " (Alloy)" : "");
  const HeapBlock area(is_small ? kSmallSortAreaSize : kSortAreaSize, Location::sort);
  if (!run_job_file(area.bytes()) || saved_next_program.empty()) exit_program();

  print_to_screen("\r%52r\r", ' ');
  if (saved_next_program.starts_with('P')) goto_program(saved_next_program);
  common().program_name_buffer = saved_next_program;
  leave_program();
}

}  // namespace korvo
