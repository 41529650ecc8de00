#include "engines/sort/merge.h"

#include "core/records/record_file.h"

namespace korvo {

RunMerger::RunMerger(const RunGroup& group, Bytes area, size_t element_size, const SortKey& key)
    : file_(group.file), element_size_(element_size), key_(key) {
  const size_t runs = (group.total + group.run_size - 1) / group.run_size;
  const size_t buffer_size = (area.size() / runs - kMergeStreamSize) / element_size * element_size;
  for (int64_t taken = 0; taken < group.total; taken += group.run_size) {
    streams_.push_back({.next = group.start + taken,
                        .remaining = std::min(group.run_size, group.total - taken),
                        .buffer = area.subspan(streams_.size() * buffer_size, buffer_size)});
  }
}

Result RunMerger::take(ByteView& element) {
  const Result result = heap_.empty() ? fill_streams() : advance_first_stream();
  if (result == Result::ok) element = heap_.front()->buffered.first(element_size_);
  return result;
}

Result RunMerger::fill_streams() {
  for (MergeStream& stream : streams_) {
    if (auto result = refill_merge_stream(stream); result != Result::ok) return result;
    heap_.push_back(&stream);
  }
  for (size_t position = heap_.size() / 2; position > 0; --position) sift_down(position - 1);
  return Result::ok;
}

Result RunMerger::advance_first_stream() {
  MergeStream& stream = *heap_.front();
  stream.buffered = stream.buffered.subspan(element_size_);
  if (stream.buffered.empty() && stream.remaining > 0) {
    if (auto result = refill_merge_stream(stream); result != Result::ok) return result;
  } else if (stream.buffered.empty()) {
    heap_.front() = heap_.back();
    heap_.pop_back();
  }
  sift_down(0);
  return Result::ok;
}

Result RunMerger::refill_merge_stream(MergeStream& stream) const {
  const auto size = static_cast<int64_t>(element_size_);
  const int64_t count = std::min(stream.remaining, std::ssize(stream.buffer) / size);
  const Bytes block = stream.buffer.first(count * size);
  const Result result = read_bytes(block, stream.next * size, file_);
  stream.next += count;
  stream.remaining -= count;
  stream.buffered = block;
  return result;
}

bool RunMerger::goes_before(const MergeStream* a, const MergeStream* b) const {
  const int order = key_.compare_sort_keys(a->buffered, b->buffered);
  return order < 0 || (order == 0 && a < b);
}

void RunMerger::sift_down(size_t position) {
  for (size_t child = 2 * position + 1; child < heap_.size(); child = 2 * position + 1) {
    if (child + 1 < heap_.size() && goes_before(heap_[child + 1], heap_[child])) ++child;
    if (!goes_before(heap_[child], heap_[position])) return;
    std::swap(heap_[child], heap_[position]);
    position = child;
  }
}

}  // namespace korvo
