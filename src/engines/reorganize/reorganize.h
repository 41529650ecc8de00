// Reorganizing: each master that has key files is counted, its header and FR.DAT are made to agree
// with what it holds, and its key parts are built anew from its records.
#pragma once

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

/// What a run tells its user, and the one question that it asks. As it stands, it shows nothing.
class ReorganizeProgress {
 public:
  virtual ~ReorganizeProgress() = default;

  virtual void begin_company(const CompanyId& /*id*/) {}
  virtual void end_company() {}

  /// For each record of FR.DAT. No file is half done, so the program may be left from here.
  virtual void reach(double /*fraction*/) {}

  virtual void begin_master(int /*file*/, const FileHeader& /*header*/) {}
  virtual void count(int32_t /*records*/, std::string_view /*label*/) {}
  virtual void end_count() {}

  /// There is no room for work files of so many bytes. False ends the run.
  virtual bool may_rebuild_in_place(int64_t /*bytes_needed*/) { return false; }
};

/// Shows each failure, goes on with the next application where it can, and returns the first.
Result reorganize_files(const ReorganizeSelection& selection, ReorganizeProgress& progress);

inline Result reorganize_files(const ReorganizeSelection& selection) {
  ReorganizeProgress unseen;
  return reorganize_files(selection, unseen);
}

}  // namespace korvo
