/*
 * Turns the sorted work file into chains in the detail file and its masters. Two passes run over
 * its records: the first looks up the masters and collects orphans, the second feeds the other
 * details to a writer that links neighbours and then stores head and tail in the master. The old
 * master links are cleared between the two. All this depends on the sort order, because a change
 * of row or master ends a chain.
 */
#include "core/file_names.h"
#include "filemaint/relink/work_file.h"

namespace korvo {
namespace {

/// Writes chains from details that come chain by chain, each once its successor is known.
class ChainWriter {
 public:
  explicit ChainWriter(const LinkedFiles& files) : files_(files) {}

  Result append(const LinkRow& row, int32_t master, int32_t detail) {
    // With the same row and master the chain goes on, and `detail` is the successor that the last
    // one was waiting for. Rows are compared by address, so they must come from the same table and
    // not be copies.
    if (&row == row_ && master == master_) return write_last(detail);
    const Result result = finish();
    row_ = &row;
    master_ = master;
    head_ = last_ = detail;
    before_last_ = 0;
    return result;
  }

  // Take details 5, 9 and 12 of master 3. Detail 5 gets next 9 and previous 0, and 9 gets next 12
  // and previous 5. This call gives 12 next 0 and previous 9, then master 3 head 5 and tail 12.
  // Before the first detail there is no row and nothing to write.
  Result finish() {
    if (!row_) return Result::ok;
    // Saved first, because `write_last` moves 0 into `last_`.
    const int32_t tail = last_;
    if (auto result = write_last(0); result != Result::ok) return result;
    return files_.master_of(*row_).store_links(
        master_, {{row_->master_head_field, head_}, {row_->master_tail_field, tail}});
  }

 private:
  Result write_last(int32_t next) {
    const Result result = files_.detail.store_links(
        last_, {{row_->detail_next_field, next}, {row_->detail_previous_field, before_last_}});
    before_last_ = std::exchange(last_, next);
    return result;
  }

  const LinkedFiles& files_;
  const LinkRow* row_ = nullptr;
  int32_t master_ = 0;
  int32_t head_ = 0;
  int32_t before_last_ = 0;
  int32_t last_ = 0;
};

class Linker {
 public:
  Linker(const LinkedFiles& files, const WorkRecords& records, const SortedWorkFile& work_file,
         const RelinkProgress& progress)
      : files_(files), records_(records), work_file_(work_file), progress_(progress) {}

  /// Every master is looked up before anything is written, so a damaged key part changes nothing.
  Result relink() {
    std::vector<int32_t> orphans;
    Result result = find_orphans(orphans);
    if (result == Result::ok) result = clear_master_links();
    if (result == Result::ok) result = write_chains();
    // Orphans can go now that the new chains stand without them. The syncs follow, so they cover
    // the deletions too.
    if (result == Result::ok) result = files_.detail.remove(orphans);
    if (result == Result::ok) result = files_.detail.sync();
    for (const LinkedFile& master : files_.masters)
      if (result == Result::ok) result = master.sync();
    return result;
  }

 private:
  /// Leaves the master in `master_`, 0 when it is missing. The details of one master come together
  /// and share one search.
  Result find_master(ByteView record) {
    const LinkRow& row = records_.row_of(record);
    const ByteView key = records_.master_of(record);
    if (!row.finds_master_by_key()) {
      master_ = load<BigEndian<int32_t>>(key);
    } else if (&row != last_row_ || as_text(key) != last_key_) {
      // Remembered so that a hundred details with one key cost one search. The row is part of the
      // comparison because the same key bytes may lead to another master file under another row.
      last_row_ = &row;
      last_key_ = as_text(key);
      return files_.find_master(row, key, master_);
    }
    return Result::ok;
  }

  Result find_orphans(std::vector<int32_t>& orphans) {
    const LinkRow* checked = nullptr;
    return work_file_.for_each_record([&](int32_t, ByteView record) {
      if (auto result = find_master(record); result != Result::ok || master_ != 0) return result;
      orphans.push_back(WorkRecords::detail_of(record));

      // A key part that has lost a key need not be marked damaged.
      const LinkRow& row = records_.row_of(record);
      // The first orphan of a row sets off a check of the whole master file, and further orphans
      // of that row skip it. A failed check ends the job before a link is touched.
      if (std::exchange(checked, &row) == &row) return Result::ok;
      return files_.check_master_keys(row, records_.master_field_length());
    });
  }

  // The chain writer reaches only masters that have details. A master that has lost its last
  // detail would keep its old head and tail without this pass.
  Result clear_master_links() {
    for (const LinkRow& row : files_.rows) {
      const auto first = std::ranges::find(files_.rows, row.master_file, &LinkRow::master_file);
      // The first row that names a master file handles it for the others. Both rows of KVGL file 6
      // lead to master file 1, so one pass clears its fields 109 to 112.
      if (&*first != &row) continue;

      const LinkedFile& master = files_.master_of(row);
      const int32_t last = master.header().highest_used;
      progress_.on_pass(format_to_buffer("Clear Master File %d Links", row.master_file), "Master",
                        last);
      const Result result = master.for_each_record(
          last, [&](int32_t record) { return clear_links_of(row.master_file, record); },
          [&](int32_t record) { progress_.on_reach(record); });
      if (result != Result::ok) return result;
    }
    progress_.on_pass_end();
    return Result::ok;
  }

  Result clear_links_of(int master_file, int32_t record) {
    for (const LinkRow& row : files_.rows) {
      if (row.master_file != master_file) continue;
      const Result result = files_.master_of(row).store_links(
          record, {{row.master_head_field, 0}, {row.master_tail_field, 0}});
      if (result != Result::ok) return result;
    }
    return Result::ok;
  }

  Result write_chains() {
    progress_.on_pass("Relinking " + make_slot_data_file_name(files_.detail), "Link",
                      work_file_.count());
    ChainWriter chains(files_);
    const Result result = work_file_.for_each_record([&](int32_t number, ByteView record) {
      progress_.on_reach(number);
      // A master of 0 marks an orphan. `found` is ok in that case, so the pass goes on and the
      // detail joins no chain.
      if (auto found = find_master(record); found != Result::ok || master_ == 0) return found;
      return chains.append(records_.row_of(record), master_, WorkRecords::detail_of(record));
    });
    if (result != Result::ok) return result;
    progress_.on_pass_end();
    // No further detail comes to close the last chain, so it is closed here.
    return chains.finish();
  }

  const LinkedFiles& files_;
  const WorkRecords& records_;
  const SortedWorkFile& work_file_;
  const RelinkProgress& progress_;

  const LinkRow* last_row_ = nullptr;
  std::string last_key_;
  int32_t master_ = 0;
};

}  // namespace

RelinkEnd relink_detail_file(const RelinkJob& job, const RelinkProgress& progress) {
  LinkedFiles files;
  if (files.open(company_of(job), job.detail_file) != Result::ok) return RelinkEnd::not_opened;
  WorkRecords records(files);
  if (records.load_link_key_layout() != Result::ok) return RelinkEnd::failed;

  SortedWorkFile work_file(records);
  // A work file that is out of date ends the job before the linker has written anything, and the
  // caller can build it again.
  if (const RelinkEnd end = work_file.open(std::string(job.work_file_path)); end != RelinkEnd::done)
    return end;
  const Result result = Linker(files, records, work_file, progress).relink();
  return result == Result::ok ? RelinkEnd::done : RelinkEnd::failed;
}

}  // namespace korvo
