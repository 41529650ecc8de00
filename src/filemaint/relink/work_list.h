// The list of detail files to relink, which carries a run across sorts and across interruptions.
// Every failure here is shown.
#pragma once

#include <optional>

#include "core/layouts/relink.h"
#include "core/records/slots.h"
#include "filemaint/relink/link_table.h"

namespace korvo {

struct RelinkSelection {
  CompanyId id;  ///< `kAllApplications` and company 00 stand for all.
  int detail_file = kAllDetailFiles;
};

/// Replaces this console's list. An application whose FR.DAT cannot be read is left out.
Result build_relink_work_list(const RelinkSelection& selection);

class WorkList {
 public:
  /// The first job that is not done. A list that has none is deleted, and so is one that is
  /// damaged. Nothing, too, when there is no list or it cannot be read.
  std::optional<RelinkJob> first_pending();

  /// Puts `job` in the place of the first pending one, on the disk.
  Result rewrite(const RelinkJob& job);

  /// Whether the first pending job, `job`, has been begun again by an earlier start.
  bool was_begun_again(const RelinkJob& job);

  /// Notes on the disk that the first pending job, `job`, is begun again.
  Result note_begun_again(const RelinkJob& job);

  void remove();

 private:
  /// The place of the end record, or of the end of the file when a list has lost its end record,
  /// which then ends the list all the same.
  Result find_end(int32_t& end, bool& has_end_record);

  OpenFile file_;
  int32_t position_ = 0;
};

}  // namespace korvo
