#pragma once

#include <optional>
#include <vector>

#include "core/layouts/sort_job.h"

namespace korvo {

/// The order of a job's keys: by their bytes, or field by field.
class SortKey {
 public:
  /// Nothing when the key does not lie within the record, or a field not within the key.
  static std::optional<SortKey> of(const SortJobRecord& job);

  size_t offset() const { return offset_; }
  size_t length() const { return length_; }

  /// Negative, 0 or positive. Both begin with a key; what follows it takes no part.
  int compare_sort_keys(ByteView a, ByteView b) const {
    return is_typed_ ? compare_fields(a, b) : compare_bytes(a.first(length_), b);
  }

 private:
  struct Field {
    size_t offset;
    size_t length;
    bool descending;
    int (*compare)(ByteView, ByteView);
  };

  int compare_fields(ByteView a, ByteView b) const;

  size_t offset_ = 0;
  size_t length_ = 0;
  bool is_typed_ = false;
  std::vector<Field> fields_;
};

}  // namespace korvo
