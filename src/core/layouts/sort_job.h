// The sort job file: jobs one after another from its first byte, with no header.
#pragma once

#include "core/base/bytes.h"

namespace korvo {

inline constexpr size_t kMaxSortFields = 10;

/// Sorts records `first` to `end` - 1 of `file`.
struct SortJobRecord {
  static constexpr char kDescending = 'D';

  Text<70> file{};
  /// A run name, or 'P' and a program code. Empty keeps the one that an earlier job named.
  Text<70> next_program{};
  LittleEndian<int32_t> first = 0;
  LittleEndian<int32_t> end = 0;
  LittleEndian<int16_t> record_length = 0;
  LittleEndian<int16_t> key_length = 0;
  LittleEndian<int16_t> key_offset = 0;  ///< Negative for a typed key, which begins the record.

  // The fields of a typed key, up to the first letter that is not a type.
  Text<kMaxSortFields + 1> field_types{};
  Text<kMaxSortFields + 1> directions{};
  std::array<LittleEndian<int16_t>, kMaxSortFields> field_lengths{};
  Reserved<2> reserved{};

  bool has_typed_key() const { return key_offset < 0; }
  int64_t count() const { return int64_t{end} - first; }
};
static_assert(sizeof(SortJobRecord) == 198);

}  // namespace korvo
