// Handing a sort to SORT00, which runs next in this process and then starts the job's next program.
#pragma once

#include "core/layouts/sort_job.h"
#include "core/process/state.h"
#include "core/records/replacement.h"

namespace korvo {

/// Records `first` to `end` - 1 of a file, to be put in the order of all their bytes.
struct WholeRecordSort {
  std::string file;
  std::string next_program;  ///< A run name, or a text such as "PUTIL11".
  int32_t first = 1;
  int32_t end = 1;
  int record_length = 0;

  /// With its names cut to the job's fields.
  SortJobRecord job() const;
};

/// A hand-off in two steps, so that a caller learns of a failure before changing anything:
/// `prepare`, then commit the changes, then `start`. One that is not started leaves no job file.
class PendingSort {
 public:
  /// Writes the job file into the work folder of `company`, whose FR.DAT the caller must not hold
  /// exclusively. Shows its failure; a name that is too long for a job is `bad_path`.
  Result prepare(const CompanyId& company, const WholeRecordSort& sort);
  Result prepare(const CompanyId& company, std::span<const SortJobRecord> jobs);

  /// Makes the company that of the program identity, where SORT00 looks for it, and leaves.
  [[noreturn]] void start();

 private:
  CompanyId company_;
  WorkFile job_file_;
};

}  // namespace korvo
