// Finding where a data part really ends, whatever its header says.
#include "core/process/reporting.h"
#include "core/records/probe.h"
#include "engines/reorganize/master.h"

namespace korvo {
namespace {

constexpr std::string_view kCountLabel = "Counting Records";

/// The free record and the end record.
constexpr int32_t kClosingRecords = 2;

/// What the records up to some number hold.
struct Tally {
  int32_t records = 0;
  int32_t used = 0;
  int32_t highest_used = 0;
  int32_t lowest_free = 0;

  void add(bool in_use) {
    ++records;
    if (in_use) {
      ++used;
      highest_used = records;
    } else if (lowest_free == 0) {
      lowest_free = records;
    }
  }
};

class RecordCount {
 public:
  RecordCount(const MasterJob& job, Slot file, int32_t old_capacity)
      : job_(job),
        file_(file),
        stated_{0, job.master().record_length, old_capacity},
        node_size_(job.parts[1]->record.record_length),
        record_(stated_.record_length) {}

  /// The header that describes the records as they are.
  Result run(FileHeader& header) {
    Tally all;
    Tally before_last;
    for (const int32_t step = counter_step(stated_.records);;) {
      const int32_t number = all.records + 1;
      if (number % step == 0) show(number);
      const Result state = examine(number);
      if (state == Result::end_of_file) break;
      if (state != Result::ok && state != Result::record_in_use) return state;
      before_last = all;
      all.add(state == Result::record_in_use);
    }
    // The last record is the free one that closes the part, unless it holds a record of the books:
    // a record in use is kept, even where the free record belongs, unless a key part follows it
    // beyond the capacity, so that it stands in place of a lost end record.
    const bool is_end_record_place = keys_follow_ && all.records > stated_.records;
    const bool keeps_last = all.highest_used == all.records && !is_end_record_place;
    const Tally& kept = keeps_last ? all : before_last;
    // Without a free record among them, the search starts at the one that closes the part.
    const int32_t next_free = all.lowest_free > 0 ? all.lowest_free : kept.records + 1;
    header = {next_free, kept.used, kept.records, kept.highest_used};
    return Result::ok;
  }

 private:
  void show(int32_t number) const {
    const int64_t beyond = int64_t{number} - stated_.records;
    job_.progress.on_count(beyond > 0 && beyond <= kClosingRecords ? stated_.records : number,
                           kCountLabel);
  }

  /// `ok` for a free record, `record_in_use`, `end_of_file` behind the data part, or a failure.
  Result examine(int32_t number) {
    const Result read = read_record(record_, number, file_);
    if (read == Result::end_of_file) {
      const Result stump = is_record_free(number, stated_.record_length, file_);
      return stump == Result::record_in_use ? read : stump;
    }
    if (read != Result::ok || has_free_mark(record_)) return read;
    if (is_end_record(record_))
      return is_stray_end(number) ? Result::record_in_use : Result::end_of_file;
    keys_follow_ = begins_keys(number);
    return keys_follow_ ? Result::end_of_file : Result::record_in_use;
  }

  /// A record that only looks like the end, with the rest of the books and the true end behind it.
  bool is_stray_end(int32_t number) const {
    return number <= stated_.records && !begins_keys(number + 1) &&
           end_record_stands(stated_, file_);
  }

  /// What destroys the end record may well take the key header behind it too. The key part is then
  /// known by its own end record, if that is where the header and FR.DAT both put it.
  bool begins_keys(int32_t number) const {
    const int64_t offset = stated_.offset_of(number);
    if (key_header_stands_at(offset, node_size_, file_)) return true;
    return offset == stated_.end() && stated_.records == job_.master().records_built &&
           end_record_stands({offset, node_size_, job_.parts[1]->record.records_built}, file_);
  }

  const MasterJob& job_;
  Slot file_;
  PartExtent stated_;  ///< The data part, as its header has it.
  int node_size_;
  std::vector<Byte> record_;
  bool keys_follow_ = false;  ///< The count ended at a key part, not at an end record.
};

Result recount_data_part(const MasterJob& job, FileHeader& counted) {
  OpenFile file;
  FileHeader stored;
  Result result = open_record_file(job.data_name(), OpenMode::exclusive, file);
  if (result == Result::ok) result = read_record(stored, 0, file);
  if (result != Result::ok) return result;
  job.progress.on_master(job.master().file, stored);

  result = RecordCount(job, file, stored.total_records).run(counted);
  if (result != Result::ok) return result;
  result = write_part_end({0, job.master().record_length, counted.total_records}, file);
  if (result != Result::ok || counted.total_records == stored.total_records) return result;
  result = write_record(counted, 0, file);
  return result == Result::ok ? sync_record_file(file) : result;
}

}  // namespace

Result recount_master(const MasterJob& job, int32_t& records_in_use) {
  FileHeader counted;
  if (auto result = recount_data_part(job, counted); result != Result::ok)
    return show_file_failure(result, job.data_name());
  records_in_use = counted.total_used;
  return job.set_records_built(*job.parts.front(), counted.total_records);
}

}  // namespace korvo
