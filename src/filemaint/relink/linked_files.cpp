/*
 * Opens a detail file with its masters and carries out the record work of a relink: scans, link
 * updates, deletions and searches by master key. The header is read and checked once at the open,
 * and later range tests and scans rely on its record counts. Scans and link updates of a file
 * share one record buffer, so each update reads its record again. A free record or a missing key
 * is an answer, not a failure.
 */
#include "filemaint/relink/linked_files.h"

#include "core/dictionary/file_set.h"
#include "core/file_names.h"
#include "core/keys/key_part.h"
#include "core/keys/record_keys.h"
#include "core/process/reporting.h"
#include "core/records/operations.h"

namespace korvo {
namespace {

// `LinkedFiles::open` refuses a master that lacks the key file its row names, so later searches by
// key can count on a slot here.
Slot key_part_of(Slot master, int key_file) {
  for (const Slot slot : file_slot(master).key_slots)
    if (file_slot(slot).file_number == key_file) return slot;
  return Slot::none;
}

}  // namespace

Result LinkedFile::open(const CompanyId& id, int file) {
  // The open is silent because the error is shown below, under the name of the file to blame: the
  // dictionary or the data file.
  const OpenOutcome outcome =
      open_company_files(id, {{file, &file_, OpenMode::exclusive}},
                         maintenance_options(FileSetOptions::Failure::silent));
  if (!outcome.ok()) {
    const FileName name =
        outcome.blames_dictionary() ? file_dictionary_file(id) : data_file(id, file);
    return show_error(Location::file_set, outcome.result, name.name);
  }
  if (!file_slot(file_).buffer) return report(Result::bad_description);
  const Result result = read_record(header_, 0, file_);
  return report(result == Result::ok ? check_header() : result);
}

/// A capacity that is too low would make orphans of sound details.
Result LinkedFile::check_header() const {
  const int32_t capacity = header_.total_records;
  if (capacity < 0 || header_.highest_used > capacity) return Result::bad_record_number;
  // Reading the record at the stated capacity tests that the file reaches that far. A header that
  // claims 500 records fails here if record 500 cannot be read.
  return read_record(file_slot(file_).record_buffer(), capacity, file_);
}

const FieldDescriptor* LinkedFile::field(int number) const {
  return number == kNoField ? nullptr : find_field_descriptor(Section::data, number, file_);
}

Result LinkedFile::is_in_use(int32_t record, bool& in_use) const {
  const bool is_within = record >= 1 && record <= header_.total_records;
  // A number outside the file is simply not in use. With a capacity of 100 that goes for 0 and
  // 101.
  const Result result = is_within ? is_slot_record_free(record, file_) : Result::ok;
  // `record_in_use` is one of two good answers here, so it is turned into ok below. Ok itself
  // means the record is free.
  in_use = result == Result::record_in_use;
  return in_use ? Result::ok : report(result);
}

Result LinkedFile::for_each_record(int32_t last, const std::function<Result(int32_t)>& visit,
                                   const std::function<void(int32_t)>& reached) const {
  // Counting up before the visit keeps `record` from passing `last`, even if that is the largest
  // int32_t. A `last` of 0 visits nothing.
  for (int32_t record = 0; record < last;) {
    ++record;
    if (reached) reached(record);
    Result result = read_data_record(record, file_);
    if (result == Result::ok && !has_free_mark(file_slot(file_).record_buffer()))
      result = visit(record);
    if (result != Result::ok) return result;
  }
  return Result::ok;
}

Result LinkedFile::store_links(int32_t record, std::initializer_list<Link> links) const {
  if (auto result = read_data_record(record, file_); result != Result::ok) return result;
  bool changed = false;
  for (const Link& link : links) {
    const FieldDescriptor* held = field(link.field);
    // A field that the file lacks is passed over. KVGL file 4 has no previous field, so its
    // details get a next link alone.
    if (!held || field_value(*held) == FieldValue(link.record)) continue;
    const Result result = store_field_value(Section::data, link.field, link.record, file_);
    if (result != Result::ok) return result;
    changed = true;
  }
  return changed ? rewrite_data_record(record, file_) : Result::ok;
}

// The first failure ends the loop, and deletions made before it stand.
Result LinkedFile::remove(std::span<const int32_t> records) const {
  for (const int32_t record : records)
    if (auto result = delete_data_record(record, file_); result != Result::ok) return result;
  return Result::ok;
}

Result LinkedFile::sync() const { return report(sync_record_file(file_)); }

Result LinkedFile::report(Result result) const {
  if (result == Result::ok) return result;
  return show_error(result, make_slot_data_file_name(file_));
}

Result LinkedFiles::open(const CompanyId& id, int detail_file) {
  rows = find_link_rows(id.application, detail_file);
  if (auto result = detail.open(id, detail_file); result != Result::ok) return result;
  for (const LinkRow& row : rows) {
    // Rows that share a master file still get an entry each, since `master_of` counts by link
    // number. The reference holds until the next `emplace_back`, which may move the entries.
    LinkedFile& master = masters.emplace_back();
    if (auto result = master.open(id, row.master_file); result != Result::ok) return result;
    if (row.finds_master_by_key() && key_part_of(master, row.master_key_file) == Slot::none)
      return master.report(Result::bad_description);
  }
  return Result::ok;
}

Result LinkedFiles::find_master(const LinkRow& row, ByteView key, int32_t& master) const {
  const LinkedFile& file = master_of(row);
  const Result found = search_key_file(key, key_part_of(file, row.master_key_file), master);
  if (found == Result::key_not_found) {
    master = 0;
    return Result::ok;
  }
  if (found != Result::ok) return file.report(found);

  bool in_use = false;
  const Result result = file.is_in_use(master, in_use);
  // A key that leads to a free record, or to one outside the file, is reported as damage. Giving 0
  // instead would make orphans of its details, and orphans are deleted.
  return result != Result::ok || in_use ? result : file.report(Result::key_part_damaged);
}

Result LinkedFiles::check_master_keys(const LinkRow& row, size_t key_length) const {
  const LinkedFile& file = master_of(row);
  const Slot key_part = key_part_of(file, row.master_key_file);
  return file.for_each_record(file.header().total_records, [&](int32_t record) {
    Key key;
    int32_t found = 0;
    Result result = build_key_from_fields(key, record, file, key_part);
    // The key is cut to the length the caller searches with, but not beyond its own end. A hit on
    // any master will do, because masters whose keys begin alike share one answer.
    if (result == Result::ok)
      result = find_master(row, key.bytes().first(std::min(key_length, key.length)), found);
    return result != Result::ok || found != 0 ? result : file.report(Result::key_part_damaged);
  });
}

}  // namespace korvo
