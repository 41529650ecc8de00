// One k-way merge of sorted runs that lie one after another in a scratch file.
#pragma once

#include "core/base/result.h"
#include "core/records/slots.h"
#include "engines/sort/sort_key.h"

namespace korvo {

/// What each stream costs of the element area, beside its buffer. It bounds the fan-in.
inline constexpr size_t kMergeStreamSize = 18;

/// `total` elements from element `start` on, in runs of `run_size`; the last may be shorter.
struct RunGroup {
  Slot file = Slot::none;
  int64_t start = 0;
  int64_t total = 0;
  int64_t run_size = 0;
};

/// Yields a group's elements in key order. Of equal keys, that of the earlier run comes first.
class RunMerger {
 public:
  /// `area` must have room for a stream and one element for each run.
  RunMerger(const RunGroup& group, Bytes area, size_t element_size, const SortKey& key);

  /// `element` holds until the next call. There must be one left.
  Result take(ByteView& element);

 private:
  struct MergeStream {
    int64_t next = 0;
    int64_t remaining = 0;
    Bytes buffer{};
    ByteView buffered{};  ///< Read and not yet taken.
  };

  Result fill_streams();
  Result advance_first_stream();
  Result refill_merge_stream(MergeStream& stream) const;
  bool goes_before(const MergeStream* a, const MergeStream* b) const;
  void sift_down(size_t position);

  Slot file_;
  size_t element_size_;
  const SortKey& key_;
  std::vector<MergeStream> streams_;  ///< In the order of their runs.
  std::vector<MergeStream*> heap_;    ///< Those not exhausted, the next to yield first.
};

}  // namespace korvo
