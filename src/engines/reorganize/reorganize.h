// Reorganizing: each master that has key files is counted, its header and FR.DAT are made to agree
// with what it holds, and its key parts are built anew from its records.
#pragma once

#include <functional>

#include "core/base/result.h"
#include "core/process/state.h"

namespace korvo {

inline constexpr int kEveryMaster = 0;
inline constexpr int kDefaultKeyBatch = 50;
inline constexpr int kLargestKeyBatch = 174;

struct ReorganizeSelection {
  CompanyId id;  ///< Application "ALL" and company "00" stand for all that are installed.
  int file = kEveryMaster;
  int batch_size = kDefaultKeyBatch;  ///< The keys that go into a part at a time.
};

/// What a run tells its user, and the one question that it asks. By default it shows nothing and
/// answers that the keys are not to be rebuilt in place.
struct ReorganizeProgress {
  std::function<void(const CompanyId&)> on_company = [](const CompanyId&) {};
  std::function<void()> on_company_end = [] {};

  /// For each record of FR.DAT. No file is half done, so the program may be left from here.
  std::function<void(double fraction)> on_reach = [](double) {};

  std::function<void(int file, const FileHeader&)> on_master = [](int, const FileHeader&) {};
  std::function<void(int32_t records, std::string_view label)> on_count = [](int32_t,
                                                                             std::string_view) {};
  std::function<void()> on_count_end = [] {};

  /// There is no room for work files of so many bytes. False ends the run.
  std::function<bool(int64_t bytes_needed)> may_rebuild_in_place = [](int64_t) { return false; };
};

/// Shows each failure, goes on with the next application where it can, and returns the first.
Result reorganize_files(const ReorganizeSelection& selection,
                        const ReorganizeProgress& progress = {});

}  // namespace korvo
