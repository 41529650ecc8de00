/*
 * Checks one data file from its header to its end and, when repairs are asked for, mends it on the
 * way. check_data_file finds the file's description and opens its data part; FileCheck::run then
 * drives a RecordWalk over the records, gathers the actual counters, and holds them against the
 * header and the dictionary's count. The header check needs the totals of the finished scan, so
 * the order of the calls in run matters. One record buffer serves the header and the records
 * alike, and each read replaces what was in it.
 */
#include "fixer/diagnose/file_check.h"

#include "fixer/diagnose/record_walk.h"
#include "fixer/tables/dependencies.h"

namespace korvo::fixer {
namespace {

constexpr int kHeaderCounters = 4;
constexpr int kProgressSteps = 100;

class FileCheck {
 public:
  FileCheck(const CheckRequest& request, const CheckListener& listener, ErrorTally& tally,
            Slot file)
      : request_(request),
        listener_(listener),
        tally_(tally),
        file_(file),
        buffer_(file_slot(file).record_buffer()) {}

  // A failure at one stage ends the run with its outcome. A repaired data file is synced before
  // check_dictionary may store its size, so that the count is not written ahead of the data it
  // describes.
  Outcome run(FileDictionary& dictionary, int32_t dictionary_count) {
    dictionary_ = &dictionary;
    listener_.on_open();
    for (int counter = 1; counter <= kHeaderCounters; ++counter) {
      if (!find_field_descriptor(Section::header, counter, file_))
        return outcome_in(file_, Result::field_not_found, Location::field_read);
    }
    Result result = read_record(buffer_, 0, file_);
    if (result != Result::ok) return outcome_in(file_, result);
    // Copied out because the scan reads records into the same buffer; the copy keeps the header as
    // it was before any repair.
    stated_ = load<FileHeader>(buffer_);
    listener_.on_start(
        file_, stated_,
        request_.dictionary_is_new ? stated_.total_records.value() : dictionary_count);

    result = scan_records(dictionary);
    if (result == Result::ok) result = check_header();
    if (result == Result::ok && request_.repairs) result = sync_record_file(file_);
    return result == Result::ok ? check_dictionary(dictionary_count) : outcome_in(file_, result);
  }

 private:
  void report(std::string_view problem) {
    ++tally_.errors;
    listener_.on_detail(problem);
  }

  Result scan_records(FileDictionary& dictionary) {
    RecordWalk walk;
    const int32_t stated = stated_.total_records;
    if (auto result = walk.begin(file_, stated, dictionary); result != Result::ok) return result;

    // 5000 stated records give a step of 50. Below 100 the division yields 0, and the floor of 1
    // keeps the remainder in the loop from dividing by zero.
    const int32_t step = std::max(stated / kProgressSteps, 1);
    for (int32_t record = 1;; ++record) {
      // The two slots behind the stated capacity, for the free record and the end record, are
      // passed over in silence: with 50 stated, 51 and 52 show no progress, and 53 does again.
      if (record % step == 0 && (record <= stated || record - 2 > stated))
        listener_.on_progress(record);
      Place place{};
      if (auto result = walk.step(record, last_was_free_, place); result != Result::ok)
        return result;
      if (place == Place::end_marker || place == Place::no_end_marker)
        return check_end(record, place);
      // Kept for the next round: both the walk and check_end judge a position by whether the
      // record before it was free.
      last_was_free_ = place == Place::free_record;
      if (last_was_free_) {
        note_free(record);
      } else if (auto result = check_record(record); result != Result::ok) {
        return result;
      }
    }
  }

  void note_free(int32_t record) {
    // Records are met in rising order, so the first one noted is the lowest; 0 means none so far.
    if (first_free_ == 0) first_free_ = record;
  }

  Result check_record(int32_t record) {
    const Verdict verdict = check_fields(Section::data, record);
    if (verdict == Verdict::delete_record) {
      // Noted as free in a diagnosis too, so that the header is compared with the state a repair
      // would leave.
      note_free(record);
      // In a diagnosis the record stays live on the disk and must not pass for the free record
      // that closes the data part.
      last_was_free_ = request_.repairs;
    } else {
      ++used_;
      highest_ = record;
    }
    return verdict != Verdict::good && request_.repairs ? write_record(buffer_, record, file_)
                                                        : Result::ok;
  }

  /// Leaves the record mended in the buffer. `good` only when every field is.
  Verdict check_fields(Section section, int32_t record) {
    // Ends up as the verdict of the last bad field, except that a deletion leaves the loop at
    // once, so no later field can replace it.
    Verdict verdict = Verdict::good;
    for (FieldDescriptor& field : file_slot(file_).fields) {
      if (field.section != section) continue;
      const FieldCheck check = check_field_value(field, request_.company.application);
      if (check.verdict == Verdict::good) continue;

      verdict = check.verdict;
      tally_.count(field.number, verdict);
      // A key that can be corrected still serves to identify its record.
      if (verdict == Verdict::correct_text) mend_field(field, verdict, file_);
      // Told before the other kinds of mending, so the listener still finds the bad value in the
      // buffer. Correctable text is mended earlier even in a diagnosis, but that change stays in
      // memory, since the callers write the buffer back for a repair alone.
      listener_.on_bad_field(record, field, check);
      if (request_.repairs) mend_field(field, verdict, file_);
      if (verdict == Verdict::delete_record) break;
    }
    return verdict;
  }

  /// `record` is where the end marker stands, or would.
  Result check_end(int32_t record, Place place) {
    // A closing free record is not part of the capacity. With records 1 to 10 live, 11 free and
    // the end marker at 12, the capacity is 12 - 2 = 10; without the free record the marker stands
    // at 11, and 11 - 1 gives 10 as well.
    capacity_ = record - (last_was_free_ ? 2 : 1);
    // Takes effect when the scan met no free record: the slot behind the last record is then the
    // first free one.
    note_free(capacity_ + 1);
    listener_.on_progress(capacity_);
    if (place == Place::end_marker && last_was_free_) return Result::ok;

    report(place == Place::end_marker ? "Missing Deleted Record at end of file. - Will Add."
                                      : "New end of file record will be added to file.");
    if (!request_.repairs) return Result::ok;
    std::vector<PartExtent> keys;
    // With no key part in the way the end is written behind the last record. Otherwise the loop
    // below marks those key parts as damaged, and the end is not written here.
    if (auto result = find_keys_in_the_way(keys); result != Result::ok || keys.empty())
      return result == Result::ok ? write_part_end({0, record_length(), capacity_}, file_) : result;

    // Their headers are all that is written: Reorganize builds them anew behind the data part.
    for (const PartExtent& part : keys) {
      if (auto result = set_key_state(part, KeyState::damaged, file_); result != Result::ok)
        return result;
    }
    listener_.on_keys_damaged();
    return Result::ok;
  }

  /// The key parts that begin where the free record or the end record of the data part belong.
  Result find_keys_in_the_way(std::vector<PartExtent>& keys) const {
    const int32_t free_record = capacity_ + 1;
    const int32_t end_record = capacity_ + 2;
    // Record 0 is the header, so a record's offset is its number times the length: capacity 10 and
    // length 128 give 1408 and 1536. The search stops at the first offset that yields key parts or
    // an error.
    for (const int32_t record : {free_record, end_record}) {
      const int64_t base = int64_t{record} * record_length();
      if (auto result = find_key_parts_at(*dictionary_, request_.file, base, file_, keys);
          result != Result::ok || !keys.empty())
        return result;
    }
    return Result::ok;
  }

  int record_length() const { return file_slot(file_).record_length; }

  Result check_header() {
    // The scan has left a later record in the buffer, so the header must be read again before its
    // fields are checked.
    if (auto result = read_record(buffer_, 0, file_); result != Result::ok) return result;
    const bool fields_are_good = check_fields(Section::header, 0) == Verdict::good;
    const FileHeader found{first_free_, used_, capacity_, highest_};

    FileHeader stated = stated_;
    // Unless the numbering is compacted, the other counters are taken from the scan and cannot
    // differ, which leaves total_records as the one compared. A header with 7 used against 9 found
    // then passes if the totals agree.
    if (numbering_of(request_.company.application, request_.file) != Numbering::compacted) {
      stated = found;
      stated.total_records = stated_.total_records;
    }
    const bool counts_are_good = compare_bytes(bytes_of(stated), bytes_of(found)) == 0;
    if (!counts_are_good) {
      report_counts(stated, found);
      // Replaces all four counters, also those left out of the comparison. In a diagnosis the
      // change goes no further than the buffer.
      store(found, buffer_);
    }
    if (!request_.repairs || (fields_are_good && counts_are_good)) return Result::ok;
    return write_record(buffer_, 0, file_);
  }

  void report_counts(const FileHeader& stated, const FileHeader& found) {
    report("File header does not agree with actual values.");
    listener_.on_detail(format_to_buffer("NA Header:%10ld: Act.:%10ld: TU H:%10ld: Act.:%10ld",
                                         stated.next_available, found.next_available,
                                         stated.total_used, found.total_used));
    listener_.on_detail(format_to_buffer("TR Header:%10ld: Act.:%10ld: HU H:%10ld: Act.:%10ld",
                                         stated.total_records, found.total_records,
                                         stated.highest_used, found.highest_used));
  }

  Outcome check_dictionary(int32_t count) {
    // This makes the next comparison hold by construction; a repair of such a file then stores the
    // size whatever the counts say.
    if (request_.dictionary_is_new) count = capacity_;
    if (count != capacity_) report("FR Table does not agree with Actual Size.");
    // stated_ is the header as first read, so a disagreement is reported even when check_header
    // has just mended it.
    if (count != stated_.total_records) report("FR Table does not agree with file header.");
    if (!request_.repairs || (count == capacity_ && !request_.dictionary_is_new)) return {};
    listener_.on_dictionary_update();
    return update_fr_file_size(file_, capacity_);
  }

  const CheckRequest& request_;
  const CheckListener& listener_;
  ErrorTally& tally_;
  Slot file_;
  Bytes buffer_;
  FileDictionary* dictionary_ = nullptr;
  FileHeader stated_;

  // What the scan finds.
  int32_t first_free_ = 0;
  int32_t used_ = 0;
  int32_t highest_ = 0;
  // Includes free records among the live ones, but not the free record that closes the data part.
  int32_t capacity_ = 0;
  bool last_was_free_ = false;
};

}  // namespace

// Each bad field adds to errors. A deletion is counted apart and gets no entry by field, and once
// the list holds kMaxFields entries a further field number adds to errors alone.
void ErrorTally::count(int field, Verdict verdict) {
  ++errors;
  if (verdict == Verdict::delete_record) {
    ++deletes;
  } else if (auto known = std::ranges::find(fields, field, &FieldCount::number);
             known != fields.end()) {
    ++known->occurrences;
  } else if (fields.size() < kMaxFields) {
    fields.push_back({field, 1});
  }
}

Outcome check_data_file(const CheckRequest& request, FileDictionary& dictionary,
                        const CheckListener& listener, ErrorTally& tally) {
  const CompanyId id = request.company.id();
  const FileDescription* description = dictionary.find(request.file);
  if (!description) return outcome_in_dictionary(id, Result::file_not_described);
  OpenFile file;
  if (auto outcome = open_data_part(id, request.file, file, opening_for(request.repairs));
      !outcome.ok())
    return outcome;
  return FileCheck(request, listener, tally, file)
      .run(dictionary, description->record.records_built);
}

}  // namespace korvo::fixer
