// Relinking one detail file, in two halves with a sort of the work file between them. Details
// that belong to no master are deleted, but only once every detail has been judged without a
// failure. Failures are shown.
#pragma once

#include <functional>

#include "core/layouts/dictionary.h"
#include "core/layouts/relink.h"
#include "engines/sort/hand_off.h"

namespace korvo {

/// Hears how the work goes, one pass over a file after another.
struct RelinkProgress {
  std::function<void(std::string_view title, std::string_view label, int32_t total)> on_pass =
      [](std::string_view, std::string_view, int32_t) {};
  std::function<void(int32_t record)> on_reach = [](int32_t) {};
  std::function<void()> on_pass_end = [] {};

  /// A key field of this type is left out of the order.
  std::function<void(FieldType)> on_unknown_type = [](FieldType) {};
};

enum class [[nodiscard]] RelinkEnd{
    done, failed,
    not_opened,   ///< The detail file or one of its masters.
    out_of_date,  ///< The work file must be built again. Nothing was changed or shown.
};

/// Writes one work record for each detail. When it is `done`, `sort` says how to sort them.
RelinkEnd build_relink_work_file(const RelinkJob& job, const RelinkProgress& progress,
                                 WholeRecordSort& sort);

/// Writes the chains in the order of the sorted work file, and deletes that. When it is `done`,
/// they are on the disk.
RelinkEnd relink_detail_file(const RelinkJob& job, const RelinkProgress& progress);

inline CompanyId company_of(const RelinkJob& job) {
  return {std::string(job.application), std::string(job.company)};
}

}  // namespace korvo
