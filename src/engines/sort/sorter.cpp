#include "engines/sort/sorter.h"

#include "engines/sort/merge.h"
#include "engines/sort/quicksort.h"

namespace korvo {
namespace {

using Progress = std::function<void(const SortProgress&)>;

/// An element is a key and, in its last bytes, the number of the record that it came from.
using SourceRecord = LittleEndian<int32_t>;

constexpr int64_t divide_up(int64_t total, int64_t each) { return (total + each - 1) / each; }
constexpr int64_t aligned(int64_t size) { return divide_up(size, 4) * 4; }

SortOutcome outcome_of(Result result, SortFailure failure) {
  return {result == Result::ok ? SortFailure::none : failure, result};
}

/// Where a merge leaves the first `width` bytes of each element.
struct Destination {
  Slot file;
  int64_t offset;
  int64_t width;
};

class Sorter {
 public:
  Sorter(const SortJobRecord& job, const SortKey& key, Bytes area, const SortScratch& scratch,
         const Progress& progress)
      : job_(job), key_(key), progress_(progress), area_(area), gathered_(scratch[2]) {
    elements_ = area.subspan(std::min<size_t>(aligned(record_length_), area.size()));
    runs_file_ = scratch[0];
    spare_file_ = scratch[1];
  }

  SortOutcome sort(const OpenFile& file);

 private:
  /// The key is the whole record, so merged elements are the result and nothing is fetched.
  bool is_direct() const { return key_.length() == static_cast<size_t>(record_length_); }
  int64_t range_start() const { return job_.first * record_length_; }

  SortOutcome form_runs(int64_t run_size);
  SortOutcome merge_sorted_runs(int64_t run_size, int64_t fan_in);
  SortOutcome merge_run_group(const RunGroup& group, Destination to);
  SortOutcome copy_back_sorted(Slot sorted);
  SortOutcome copy(Slot from, int64_t begin, int64_t end, int64_t to);
  SortOutcome put_in_place();

  const SortJobRecord& job_;
  const SortKey& key_;
  const Progress& progress_;
  const int64_t count_ = job_.count();
  const int64_t record_length_ = job_.record_length;
  const int64_t element_size_ = aligned(job_.key_length + int64_t{sizeof(SourceRecord)});

  Bytes area_;  ///< One record, then `elements_`.
  Bytes elements_;
  Slot gathered_;
  Slot runs_file_;
  Slot spare_file_;
  Slot file_ = Slot::none;
  Replacement sorted_file_;
};

SortOutcome Sorter::sort(const OpenFile& file) {
  const int64_t run_size = std::ssize(elements_) / element_size_;
  const int64_t fan_in = std::ssize(elements_) / (element_size_ + int64_t{kMergeStreamSize});
  if (fan_in == 0) return {SortFailure::key_too_long};
  if (divide_up(count_, run_size) > fan_in * fan_in) return {SortFailure::too_many_runs};

  file_ = file;
  if (auto outcome = form_runs(run_size); !outcome.ok()) return outcome;
  const Result begun = sorted_file_.begin(std::string(job_.file), {.held = file});
  if (begun != Result::ok) return {SortFailure::copy_back_write, begun};
  if (auto outcome = copy(file_, 0, range_start(), 0); !outcome.ok()) return outcome;
  if (auto outcome = merge_sorted_runs(run_size, fan_in); !outcome.ok()) return outcome;
  return put_in_place();
}

SortOutcome Sorter::form_runs(int64_t run_size) {
  const Bytes record = area_.first(record_length_);
  const int64_t runs = divide_up(count_, run_size);
  for (int64_t done = 0, run = 1; done < count_; done += run_size, ++run) {
    progress_({SortPhase::reading, run, runs});
    const Bytes block = elements_.first(std::min(run_size, count_ - done) * element_size_);
    auto number = static_cast<int32_t>(job_.first + done);
    for (Bytes rest = block; !rest.empty(); rest = rest.subspan(element_size_), ++number) {
      if (auto result = read_bytes(record, number * record_length_, file_); result != Result::ok)
        return {SortFailure::record_read, result, number};
      copy_bytes(record.subspan(key_.offset(), key_.length()), rest);
      store(SourceRecord(number), rest.first(element_size_).last(sizeof(SourceRecord)));
    }
    progress_({SortPhase::sorting, run, runs});
    quicksort_elements(block, element_size_, key_);
    progress_({SortPhase::writing, run, runs});
    if (auto result = write_bytes(block, done * element_size_, runs_file_); result != Result::ok)
      return {SortFailure::run_write, result};
  }
  return {};
}

SortOutcome Sorter::merge_sorted_runs(int64_t run_size, int64_t fan_in) {
  const int64_t runs = divide_up(count_, run_size);
  const int64_t groups = divide_up(runs, fan_in);
  const int64_t merges = groups > 1 ? groups + 1 : 1;

  if (groups > 1) {
    const int64_t group_size = divide_up(runs, groups) * run_size;
    for (int64_t start = 0, step = 1; start < count_; start += group_size, ++step) {
      progress_({SortPhase::merging, step, merges});
      const RunGroup group{runs_file_, start, std::min(group_size, count_ - start), run_size};
      const Destination same_place{spare_file_, start * element_size_, element_size_};
      if (auto outcome = merge_run_group(group, same_place); !outcome.ok()) return outcome;
    }
    std::swap(runs_file_, spare_file_);
    run_size = group_size;
  }

  progress_({SortPhase::merging, merges, merges});
  const RunGroup all{runs_file_, 0, count_, run_size};
  if (is_direct()) return merge_run_group(all, {sorted_file_, range_start(), record_length_});
  if (runs == 1) return copy_back_sorted(runs_file_);
  const SortOutcome outcome = merge_run_group(all, {spare_file_, 0, element_size_});
  return outcome.ok() ? copy_back_sorted(spare_file_) : outcome;
}

SortOutcome Sorter::merge_run_group(const RunGroup& group, Destination to) {
  RunMerger merger(group, elements_, element_size_, key_);
  for (int64_t merged = 0; merged < group.total; ++merged, to.offset += to.width) {
    ByteView element;
    if (auto result = merger.take(element); result != Result::ok)
      return {SortFailure::merge_read, result};
    if (auto result = write_bytes(element.first(to.width), to.offset, to.file);
        result != Result::ok)
      return {SortFailure::merge_write, result};
  }
  return {};
}

SortOutcome Sorter::copy_back_sorted(Slot sorted) {
  progress_({SortPhase::gathering});
  const Bytes record = area_.first(record_length_);
  const Bytes element = elements_.first(element_size_);
  for (int32_t place = 0; place < count_; ++place) {
    Result result = read_record(element, place, sorted);
    if (result == Result::ok)
      result = read_record(record, load<SourceRecord>(element.last(sizeof(SourceRecord))), file_);
    if (result != Result::ok) return {SortFailure::copy_back_read, result};
    if (result = write_record(record, place, gathered_); result != Result::ok)
      return {SortFailure::copy_back_write, result};
  }
  progress_({SortPhase::copying_back});
  return copy(gathered_, 0, count_ * record_length_, range_start());
}

/// Bytes `begin` to `end` of `from` into the sorted file, from its byte `to` on.
SortOutcome Sorter::copy(Slot from, int64_t begin, int64_t end, int64_t to) {
  for (int64_t at = begin; at < end; at += std::ssize(area_)) {
    const Bytes block = area_.first(std::min(std::ssize(area_), end - at));
    if (auto result = read_bytes(block, at, from); result != Result::ok)
      return {SortFailure::copy_back_read, result};
    if (auto result = write_bytes(block, to + at - begin, sorted_file_); result != Result::ok)
      return {SortFailure::copy_back_write, result};
  }
  return {};
}

SortOutcome Sorter::put_in_place() {
  int64_t size = 0;
  if (auto result = record_file_size(size, file_); result != Result::ok)
    return {SortFailure::copy_back_read, result};
  const int64_t range_end = job_.end * record_length_;
  if (auto outcome = copy(file_, range_end, size, range_end); !outcome.ok()) return outcome;
  return outcome_of(sorted_file_.commit(), SortFailure::copy_back_write);
}

}  // namespace

SortOutcome run_sort_job(const SortJobRecord& job, Bytes area, const SortScratch& scratch,
                         const Progress& progress) {
  OpenFile file;
  const Result opened = open_record_file(std::string(job.file), OpenMode::exclusive, file);
  if (opened != Result::ok || job.count() < 2) return outcome_of(opened, SortFailure::open);

  const std::optional<SortKey> key = SortKey::of(job);
  if (!key) return {SortFailure::key_outside_record};
  return Sorter(job, *key, area, scratch, progress).sort(file);
}

}  // namespace korvo
