#include "engines/sort/hand_off.h"

#include "core/file_names.h"
#include "core/process/leaving.h"
#include "core/process/reporting.h"
#include "engines/sort/sort_folder.h"

namespace korvo {

SortJobRecord WholeRecordSort::job() const {
  const auto length = static_cast<int16_t>(record_length);
  return {.file = {file},
          .next_program = {next_program},
          .first = first,
          .end = end,
          .record_length = length,
          .key_length = length};
}

Result PendingSort::prepare(const CompanyId& company, const WholeRecordSort& sort) {
  const SortJobRecord job = sort.job();
  if (job.file.view() != sort.file || job.next_program.view() != sort.next_program)
    return show_error(Location::sort, Result::bad_path, sort_job_file().name);
  return prepare(company, std::span(&job, 1));
}

Result PendingSort::prepare(const CompanyId& company, std::span<const SortJobRecord> jobs) {
  company_ = company;
  std::string folder;
  if (auto result = find_sort_folder(company, folder); result != Result::ok) return result;

  Result result = job_file_.create(sort_job_file(folder));
  for (int32_t number = 0; result == Result::ok && number < std::ssize(jobs); ++number)
    result = write_record(jobs[number], number, job_file_);
  if (result == Result::ok) result = sync_record_file(job_file_);
  if (result != Result::ok) job_file_.discard();
  return show_error(Location::sort, result, sort_job_file().name);
}

void PendingSort::start() {
  job_file_.keep().reset();
  identity().application = company_.application;
  identity().company = company_.company;
  set_next_program({}, "SORT", 0);
}

}  // namespace korvo
