#include "fixer/shrink/shrink.h"

#include <deque>

#include "core/records/probe.h"
#include "fixer/shrink/dependents.h"
#include "fixer/tables/dependencies.h"

namespace korvo::fixer {
namespace {

constexpr int kRecordsPerMark = 50;

/// How much of the master is read at a time. So long a read passes the cache by, which could not
/// hold the master to the second pass anyway.
constexpr int64_t kRunBytes = 256 << 10;

/// A shrink's work files have the same names whatever the company, so one that another station
/// holds, or that its commit is putting in place, means that it is shrinking a company of the
/// same folder, or sorting there: a sort's job file has the name of the first two.
Outcome outcome_in_work_file(Result result, const std::string& name) {
  if ((result == Result::file_in_use && is_held_elsewhere(name)) || result == Result::commit_live)
    return {Result::shrink_in_folder, name};
  return {result, name};
}

/// The work file `index` of a shrink of `target`. That of a file which is a link lies beside the
/// file that the link leads to, and goes by its path there, so that a message names the folder
/// where it is; any other keeps the name that the site gives it.
std::string shrink_work_path(const FileName& target, int index) {
  const std::string beside_name = shrink_work_file(index, target.folder).path();
  const std::string beside_file = work_file_for(target, beside_name);
  return beside_file == work_file_for(beside_name, beside_name) ? beside_name : beside_file;
}

/// The data file or its pair, and the work file that becomes it.
struct ShrunkFile : SourceFile {
  Outcome begin(int index) {
    work_name = shrink_work_path(name, index);
    return outcome_in_work_file(work.begin(name, {file, work_name}), work_name);
  }

  /// Takes the room on the disk for a work file of `records` records before anything is copied, so
  /// that the copy cannot find the disk full half way.
  Outcome reserve(int32_t records) {
    const PartExtent part{0, file_slot(file).record_length, records};
    Result result = extend_record_file(part.end(), work);
    if (result == Result::ok) result = read_bytes(buffer(), part.offset_of(records + 1), work);
    return {result, work_name};
  }

  /// Makes `old_number` the next record of the work file, behind free ones if need be. The record
  /// is read unless it is given.
  Result copy(int32_t old_number, int32_t new_number, ByteView record = {}) {
    Result result = write_free_records(extent(), size + 1, new_number - 1, work);
    if (first_free == 0 && new_number > size + 1) first_free = size + 1;
    ++used;
    size = new_number;
    if (result == Result::ok && record.empty()) result = read_or_free(old_number, record);
    return result == Result::ok ? write_record(record, new_number, work) : result;
  }

  /// Into the buffer. A pair may hold fewer records than its master: those behind are free.
  Result read_or_free(int32_t number, ByteView& record) const {
    record = buffer();
    if (number <= capacity) return read(number);
    make_free_record(buffer());
    return Result::ok;
  }

  /// The header keeps all but its counters.
  Result finish() {
    if (auto result = read(0); result != Result::ok) return result;
    store(FileHeader{first_free == 0 ? size + 1 : first_free, used, size, size}, buffer());
    Result result = write_record(buffer(), 0, work);
    if (result == Result::ok) result = write_part_end(extent(), work);
    return result == Result::ok ? flush_record_file(work) : result;
  }

  PartExtent extent() const { return {0, file_slot(file).record_length, size}; }

  Replacement work;
  std::string work_name;
  int32_t size = 0;  ///< The highest record written, which is the highest in use.
  int32_t used = 0;
  int32_t first_free = 0;  ///< 0 while there is none before `size`.
};

class Shrink {
 public:
  Shrink(const ShrinkRequest& request, const ShrinkListener& listener)
      : request_(request),
        listener_(listener),
        id_(request.company.id()),
        dependents_(list_dependents(request)) {}

  ShrinkOutcome run() {
    const Result result =
        open_file_dictionary(id_, OpenMode::exclusive, dictionary_file_, dictionary_);
    if (result != Result::ok) return {outcome_in_dictionary(id_, result)};
    if (auto outcome = open_files(); !outcome.ok()) return {outcome, true};

    Outcome outcome = create_shrink_work_files();
    if (outcome.ok()) outcome = check_dependent_files();
    if (outcome.ok()) outcome = copy_records();
    if (outcome.ok()) outcome = renumber_dependents();
    if (outcome.ok()) outcome = write_dictionary();
    if (outcome.ok()) outcome = commit();
    return {outcome};
  }

 private:
  Outcome open_files() {
    Outcome outcome = files_.emplace_back().open(id_, request_.file, dictionary_);
    if (!outcome.ok() || !has_parallel_file(request_.company.application, request_.file))
      return outcome;
    outcome = files_.emplace_back().open(id_, kParallelFile, dictionary_);
    if (files_.back().capacity == 0) files_.pop_back();
    return outcome;
  }

  Outcome create_shrink_work_files() {
    listener_.on_stage(ShrinkStage::making_work_files);
    int32_t records = 0;
    if (auto outcome = count_records(records); !outcome.ok()) return outcome;
    int index = 0;
    for (ShrunkFile& file : files_) {
      if (auto outcome = file.begin(index++); !outcome.ok()) return outcome;
      if (auto outcome = file.reserve(records); !outcome.ok()) return outcome;
    }
    if (dependents_.empty()) return {};
    Result result = map_.create(files_.front().name.folder);
    if (result == Result::ok) result = map_.reserve(files_.front().capacity);
    return outcome_in_map(result);
  }

  /// Calls `visit(number, record)` for each of the master's records in turn.
  template <class Visit>
  Outcome visit_records(Visit visit) const {
    const SourceFile& master = files_.front();
    const int64_t length = file_slot(master.file).record_length;
    const int64_t per_run = std::max<int64_t>(kRunBytes / length, 1);
    std::vector<Byte> run;
    for (int64_t first = 1; first <= master.capacity; first += per_run) {
      run.resize(std::min(per_run, master.capacity - first + 1) * length);
      if (auto result = read_bytes(run, first * length, master.file); result != Result::ok)
        return outcome_in(master.file, result);
      for (int64_t index = 0; index * length < std::ssize(run); ++index) {
        const ByteView record = ByteView(run).subspan(index * length, length);
        if (auto outcome = visit(static_cast<int32_t>(first + index), record); !outcome.ok())
          return outcome;
      }
    }
    return {};
  }

  /// Those that the work files will hold.
  Outcome count_records(int32_t& records) const {
    int32_t used = 0, highest_used = 0;
    Outcome outcome = visit_records([&](int32_t number, ByteView record) {
      if (!has_free_mark(record)) {
        ++used;
        highest_used = number;
      }
      return Outcome{};
    });
    records = keeps_numbers() ? highest_used : used;
    return outcome;
  }

  bool keeps_numbers() const {
    return numbering_of(request_.company.application, request_.file) != Numbering::compacted;
  }

  Outcome outcome_in_map(Result result) const {
    return outcome_in_work_file(result, shrink_list_file(files_.front().name.folder).path());
  }

  /// Spares the wait for a copy that could not be used.
  Outcome check_dependent_files() const {
    for (const Dependent& dependent : dependents_) {
      if (dependent.company != request_.company) listener_.on_stage(ShrinkStage::checking_company);
      if (auto outcome = DependentFile(request_, dependent).open(dictionary_); !outcome.ok())
        return outcome;
    }
    return {};
  }

  Outcome copy_records() {
    listener_.on_stage(ShrinkStage::copying);
    const ShrunkFile& master = files_.front();
    const bool keeps_numbers = this->keeps_numbers();
    Outcome outcome = visit_records([&](int32_t number, ByteView record) {
      if (number % kRecordsPerMark == 0) listener_.on_progress();
      if (has_free_mark(record)) return Outcome{};
      return keep(number, keeps_numbers ? number : master.size + 1, record);
    });
    if (!outcome.ok()) return outcome;
    for (ShrunkFile& file : files_) {
      if (auto result = file.finish(); result != Result::ok) return outcome_in(file.file, result);
    }
    return {};
  }

  /// The master's `record`, and its pair's, which is read.
  Outcome keep(int32_t old_number, int32_t new_number, ByteView record) {
    for (ShrunkFile& file : files_) {
      const ByteView given = &file == &files_.front() ? record : ByteView();
      if (auto result = file.copy(old_number, new_number, given); result != Result::ok)
        return outcome_in(file.file, result);
    }
    const Result result = map_.is_open() ? map_.add(old_number, new_number) : Result::ok;
    return result == Result::ok ? Outcome{} : outcome_in_map(result);
  }

  Outcome renumber_dependents() {
    for (const Dependent& dependent : dependents_) {
      listener_.on_stage(ShrinkStage::renumbering);
      DependentFile file(request_, dependent);
      Outcome outcome = file.open(dictionary_);
      if (outcome.ok()) outcome = file.renumber_dependent_references(map_, batch_, listener_);
      if (!outcome.ok()) return outcome;
    }
    return {};
  }

  Outcome write_dictionary() {
    listener_.on_stage(ShrinkStage::updating_dictionary);
    for (const ShrunkFile& file : files_)
      set_file_size(dictionary_, file_slot(file.file).file_number, file.size);
    Replacement replacement;
    Result result = replacement.begin(file_dictionary_file(id_), {.held = dictionary_file_});
    if (result == Result::ok) result = write_file_dictionary(dictionary_, replacement);
    if (result == Result::ok) result = flush_record_file(replacement);
    if (result == Result::ok) batch_.take_over(replacement);
    return outcome_in_dictionary(id_, result);
  }

  Outcome commit() {
    map_.discard();  // So that nothing of the shrink stays beside the data, however it ends.
    for (ShrunkFile& file : files_) batch_.take_over(file.work);
    // Should another program finish the commit, it asks for the keys and links to be rebuilt.
    return {batch_.commit({.message = Result::reorganize_and_relink}), files_.front().name.name};
  }

  const ShrinkRequest& request_;
  const ShrinkListener& listener_;
  const CompanyId id_;
  const std::vector<Dependent> dependents_;
  OpenFile dictionary_file_;
  FileDictionary dictionary_;
  std::deque<ShrunkFile> files_;  ///< The data file, then its pair.
  RecordNumberMap map_;
  ReplacementBatch batch_;
};

}  // namespace

ShrinkOutcome shrink_data_file(const ShrinkRequest& request, const ShrinkListener& listener) {
  return Shrink(request, listener).run();
}

}  // namespace korvo::fixer
