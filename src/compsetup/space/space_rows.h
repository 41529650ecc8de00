// The disk space that a company's files take now, and would take at the sizes wanted.
#pragma once

#include <optional>

#include "core/dictionary/file_dictionary.h"

namespace korvo {

struct DiskSpaceRow {
  struct Usage {
    int64_t in_use = 0;
    int64_t available = 0;
  };

  FileRecord file;
  std::optional<Usage> usage{};

  /// The free record and the end record are counted; the header is not.
  static constexpr int64_t kOverhead = 2;

  int64_t new_count() const { return file.records_wanted + kOverhead; }
  int64_t old_count() const { return file.records_built == 0 ? 0 : file.records_built + kOverhead; }
  int64_t new_space() const { return new_count() * file.record_length; }
  int64_t old_space() const { return old_count() * file.record_length; }
};

struct DiskSpace {
  std::vector<DiskSpaceRow> masters;
  int64_t old_total = 0;  ///< Key files included.
  int64_t new_total = 0;
};

struct [[nodiscard]] DiskSpaceOutcome {
  Result result = Result::ok;
  int file = 0;  ///< The data file that did not open.
};

DiskSpaceOutcome measure_disk_space(const CompanyId& id, const FileDictionary& dictionary,
                                    DiskSpace& space);

}  // namespace korvo
