// Relink's work list and the head of its work file.
#pragma once

#include "core/base/bytes.h"

namespace korvo {

/// One detail file to relink. The work list is these, from its first byte to an end record.
///
/// Behind the end record may stand a copy of a job: the one that has had to be begun again, after a
/// run that did not finish it. Whoever reads the jobs stops at the end record, and whoever builds a
/// list starts the file afresh, so the copy changes nothing in the list itself.
struct RelinkJob {
  static constexpr std::string_view kEnd = "END ";
  static constexpr uint8_t kDone = 255;

  Text<5> application{};
  Text<3> company{};
  uint8_t detail_file = 0;
  Text<255> work_file_path{};
};
static_assert(sizeof(RelinkJob) == 264);

/// Record 0 of the work file, written last. Each record behind it is a link index from 1, the
/// packed key fields and the big-endian number of a detail.
struct RelinkWorkHeader {
  static constexpr std::array<Byte, 2> kComplete{0xFF, 0xFE};

  LittleEndian<int32_t> count = 0;
  Reserved<2> reserved{};
  std::array<Byte, 2> mark = kComplete;
};
static_assert(sizeof(RelinkWorkHeader) == 8);

}  // namespace korvo
