// The key parts are built in work files and then copied into the master's file; where there is no
// room for those, in the master's file itself. Either way a part is marked damaged from the first
// write into it until all of it is on the disk.
#include <tuple>

#include "core/dictionary/file_set.h"
#include "core/keys/key_part.h"
#include "core/keys/record_keys.h"
#include "core/process/reporting.h"
#include "core/records/replacement.h"
#include "engines/reorganize/master.h"

namespace korvo {
namespace {

// One key file of the master during the rebuild. `extent` already has the new size and place,
// while FR.DAT may still have the old ones.
struct KeyColumn {
  FileDescription* description;
  std::string folder;
  Slot live;          ///< In the master's file set.
  PartExtent extent;  ///< Where it will lie in the master's file.
  WorkFile work{};    ///< Not open for a rebuild in place.
  std::vector<Byte> batch{};

  // Lets the same code fill a work file or the live part. Once `work` is discarded this means the
  // live part, so keys must be inserted before that.
  Slot target() const { return work.is_open() ? Slot(work) : live; }
  // For reads and writes through `live` or `work`, which both count from the start of the part.
  // `extent` itself goes with the slot of the whole file.
  PartExtent from_own_base() const { return {0, extent.record_length, extent.records}; }

  KeyFileHeader empty_header() const {
    return KeyFileHeader::empty(extent.records, extent.record_length, KeyState::damaged);
  }
};

class KeyRebuild {
 public:
  // Relies on recount_master having corrected records_built, since this capacity bounds the pass
  // over the records.
  explicit KeyRebuild(const MasterJob& job) : job_(job), capacity_(job.master().records_built) {}

  Result run(int32_t records_in_use) {
    if (auto result = open(records_in_use); result != Result::ok) return result;
    // Stays the result when the work files cannot be prepared and a rebuild in place is declined.
    Result result = Result::no_room_for_keys;
    if (prepare_work_files()) {
      result = rebuild_in_work_files();
    } else if (job_.progress.may_rebuild_in_place(key_bytes())) {
      result = rebuild_in_place();
    }
    return result == Result::ok ? complete() : result;
  }

 private:
  Reported report(Result result) const { return show_error(result, job_.data_name().name); }

  // The parts lie one behind another, so this spans them all. There must be at least one column.
  int64_t key_bytes() const { return columns_.back().extent.end() - columns_.front().extent.base; }

  Result open(int32_t records_in_use) {
    // The parts' slots must get the bases that they will have, before FR.DAT says so.
    FileDictionary planned = job_.dictionary;
    const std::vector<FileDescription*> parts = planned.parts_of(job_.master().file);
    for (FileDescription* key_file : std::span(parts).subspan(1)) {
      // A part keeps its credible size or grows to what the records need: with 200 nodes built and
      // 260 needed it gets 260, with 150 needed it stays at 200.
      key_file->record.records_built = std::max(
          credible_node_count(key_file->record, job_.master()), nodes_needed(records_in_use));
    }

    const OpenOutcome opened =
        open_company_files(job_.id, {{job_.master().file, &file_, OpenMode::exclusive}},
                           {.failure = FileSetOptions::Failure::silent, .dictionary = &planned});
    if (!opened.ok()) return report(opened.result);

    const std::vector<PartExtent> extents = part_extents(parts, &FileRecord::records_built);
    for (size_t index = 1; index < parts.size(); ++index) {
      // The columns point into the job's dictionary, not into `planned`, which ends with this
      // function. key_slots has no entry for the master, hence index - 1.
      columns_.push_back({job_.parts[index], job_.folders[index],
                          file_slot(file_).key_slots[index - 1], extents[index]});
    }
    return Result::ok;
  }

  /// All of them or none.
  bool prepare_work_files() {
    const auto prepare = [&](KeyColumn& column) { return prepare_work_file(column) == Result::ok; };
    if (std::ranges::all_of(columns_, prepare)) return true;
    // Discarding the finished ones too turns every target() to the live part, which the rebuild in
    // place depends on.
    for (KeyColumn& column : columns_) column.work.discard();
    return false;
  }

  Result prepare_work_file(KeyColumn& column) const {
    const int number = column.description->number();
    Result result = column.work.create(key_work_file(job_.id, number, column.folder));
    if (result != Result::ok) return result;
    FileSlot& slot = file_slot(column.work);
    slot.company = job_.id;
    slot.file_number = number;
    slot.record_length = column.extent.record_length;
    result = initialize_key_file(column);
    // The flush brings out deferred writes now, so that a full disk is found while the old key
    // parts are still untouched.
    return result == Result::ok ? flush_record_file(column.work) : result;
  }

  Result initialize_key_file(const KeyColumn& column) const {
    const PartExtent part = column.from_own_base();
    const auto label = format_to_buffer("Initializing Key No. %d", column.description->number());
    const KeyFileHeader header = column.empty_header();
    std::vector<Byte> first_node(part.record_length);
    store(header, first_node);
    Result result = write_record(first_node, 0, column.target());

    const int64_t step = counter_step(part.records);
    // Nodes are numbered from 1 behind the header. For 255 nodes the step is 2: the calls cover 1
    // to 2, 3 to 4 and so on, and the last covers 255 alone. With no nodes only the header and the
    // end are written.
    for (int64_t done = 0; done < part.records && result == Result::ok; done += step) {
      job_.progress.on_count(static_cast<int32_t>(done), label);
      const int64_t last = std::min<int64_t>(done + step, part.records);
      result = write_free_records(part, done + 1, last, column.target());
    }
    job_.progress.on_count_end();
    return result == Result::ok ? write_part_end(part, column.target()) : result;
  }

  Result rebuild_in_work_files() {
    // The old parts stay as they are until all keys are in the work files, so a failure up to here
    // costs nothing.
    if (auto result = insert_all_keys(); result != Result::ok) return result;
    if (auto result = give_up_old_parts(); result != Result::ok) return result;
    for (KeyColumn& column : columns_) {
      const Result result =
          copy_file_bytes({column.work, 0}, {column.live, 0}, column.from_own_base().end());
      if (result != Result::ok) return report(result);
      column.work.discard();
    }
    return Result::ok;
  }

  Result rebuild_in_place() {
    // Initializing overwrites the live parts, so they must be marked damaged on the disk first.
    if (auto result = give_up_old_parts(); result != Result::ok) return result;
    for (const KeyColumn& column : columns_) {
      if (auto result = initialize_key_file(column); result != Result::ok) return report(result);
    }
    return insert_all_keys();
  }

  Result give_up_old_parts() const {
    for (const KeyColumn& column : columns_) {
      if (auto result = write_record(column.empty_header(), 0, column.live); result != Result::ok)
        return report(result);
    }
    // The damaged marks must be on the disk before FR.DAT takes the new sizes. Otherwise an
    // interruption could leave an old part that looks valid under a size that is not its own.
    Result result = report(sync_record_file(file_));
    for (const KeyColumn& column : columns_) {
      if (result == Result::ok)
        result = job_.set_records_built(*column.description, column.extent.records);
    }
    return result;
  }

  /// One pass over the records, from the last to the first, serves every part.
  Result insert_all_keys() {
    // Records are read into the slot's own buffer, as add_row passes on only the slot and the
    // number.
    const Bytes record = file_slot(file_).record_buffer();
    const int32_t step = counter_step(capacity_);
    for (int32_t number = capacity_; number >= 1; --number) {
      // The count runs upwards although the records run down: with a capacity of 500, record 500
      // shows as 1 and record 495 as 6.
      if (number % step == 0) job_.progress.on_count(capacity_ - number + 1, "Rebuild Keys");
      if (auto result = read_record(record, number, file_); result != Result::ok)
        return report(result);
      if (has_free_mark(record)) continue;
      if (auto result = add_row(number); result != Result::ok) return result;
    }
    // Inserts the last batch, which is seldom full.
    return insert_rows();
  }

  Result add_row(int32_t number) {
    for (KeyColumn& column : columns_) {
      Key key;
      if (auto result = build_key_from_fields(key, number, file_, column.live);
          result != Result::ok) {
        return result;
      }
      column.batch.insert(column.batch.end(), key.bytes().begin(), key.bytes().end());
    }
    // The row that fills the batch sends it out: with a batch size of 3, the third does.
    return ++rows_ < job_.batch_size ? Result::ok : insert_rows();
  }

  Result insert_rows() {
    if (rows_ == 0) return Result::ok;
    for (KeyColumn& column : columns_) {
      // Keys of one column are equally long, so 80 bytes in 4 rows make keys of 20. The check for
      // no rows above also keeps this from dividing by zero.
      const size_t key_length = column.batch.size() / rows_;
      if (auto result = insert_key_batch(column.batch, key_length, column.target());
          result != Result::ok) {
        return result;
      }
      column.batch.clear();
    }
    rows_ = 0;
    return Result::ok;
  }

  Result complete() const {
    // All nodes must reach the disk before a header may say `valid`, and the second sync then
    // secures the headers.
    Result result = sync_record_file(file_);
    for (const KeyColumn& column : columns_) {
      if (result == Result::ok) result = set_key_state(column.extent, KeyState::valid, file_);
    }
    if (result == Result::ok) result = sync_record_file(file_);
    if (result != Result::ok) return report(result);

    // A key file that once stood by itself is out of date now. There seldom is one.
    for (const KeyColumn& column : columns_) {
      // A failure is ignored, since the rebuilt parts are already complete without this.
      std::ignore =
          delete_record_file(data_file(job_.id, column.description->number(), column.folder));
    }
    job_.progress.on_count_end();
    return Result::ok;
  }

  const MasterJob& job_;
  int32_t capacity_;
  OpenFile file_;
  std::vector<KeyColumn> columns_;
  // Every batch holds this many keys, so it is reset only after all columns have been inserted.
  int rows_ = 0;  ///< In each column's batch.
};

}  // namespace

Result rebuild_key_parts(const MasterJob& job, int32_t records_in_use) {
  return KeyRebuild(job).run(records_in_use);
}

}  // namespace korvo
