// The external merge sort of one job, in one fixed area of memory.
//
// The sorted file is written beside the job's file and takes its place when it is complete, so a
// sort that fails has changed nothing.
#pragma once

#include <functional>

#include "core/layouts/sort_job.h"
#include "core/records/replacement.h"

namespace korvo {

inline constexpr size_t kSortAreaSize = 40960;
inline constexpr size_t kSmallSortAreaSize = 12288;

/// Two for elements, which take turns in a two-level merge, and one for whole records.
using SortScratch = std::array<WorkFile, 3>;

/// The numbers are shown.
enum class SortPhase { reading = 1, sorting, writing, merging, gathering, copying_back };

struct SortProgress {
  SortPhase phase = SortPhase::reading;
  int64_t step = 1;  ///< The run or the merge, from 1.
  int64_t steps = 1;
};

enum class SortFailure {
  none,
  open,
  key_outside_record,
  key_too_long,
  too_many_runs,
  record_read,
  run_write,
  merge_read,
  merge_write,
  copy_back_read,
  copy_back_write,
};

struct [[nodiscard]] SortOutcome {
  SortFailure failure = SortFailure::none;
  Result result = Result::ok;
  int64_t record = 0;  ///< Of a `record_read`.

  bool ok() const { return failure == SortFailure::none; }
};

/// Holds the job's file exclusively meanwhile. A job of fewer than two records is done at once.
SortOutcome run_sort_job(const SortJobRecord& job, Bytes area, const SortScratch& scratch,
                         const std::function<void(const SortProgress&)>& progress);

}  // namespace korvo
