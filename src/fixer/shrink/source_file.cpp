/*
 * Opens an old master for copying and maps its record numbers to the new ones. The header's record
 * count is accepted only once check_end has matched it to the file's real end. The map stores each
 * new number at the old number's position.
 */
#include "fixer/shrink/source_file.h"

#include "core/dictionary/path_table.h"

namespace korvo::fixer {
namespace {

Result check_end(const SourceFile& source) {
  // The upper bound keeps capacity + 2 from overflowing. With a capacity of 100, record 101 must
  // be free and record 102, if present, must be the end marker.
  if (source.capacity < 0 || source.capacity > INT32_MAX - 2) return Result::end_of_file;
  Result result = is_slot_record_free(source.capacity + 1, source.file);
  if (result != Result::ok) return result;
  result = source.read(source.capacity + 2);
  if (result == Result::end_of_file) return Result::ok;  // Only the marker is missing.
  return result == Result::ok && !is_end_record(source.buffer()) ? Result::record_in_use : result;
}

}  // namespace

Outcome SourceFile::open(const CompanyId& id, int number, const FileDictionary& dictionary) {
  if (auto outcome = open_data_part(id, number, file, OpenMode::exclusive, &dictionary);
      !outcome.ok())
    return outcome;
  const FileDescription& description = *dictionary.find(number);
  name = data_file(id, number);
  Result result = description.record.is_master()
                      ? read_path_table_entry(description.record.path_code, name.folder)
                      : Result::bad_description;
  if (result != Result::ok) return outcome_in_dictionary(id, result);

  result = read(0);
  if (result != Result::ok) return outcome_in(file, result);
  // Taken before check_end, whose read overwrites the header in the buffer.
  capacity = load<FileHeader>(buffer()).total_records;
  return outcome_in(file, check_end(*this));
}

// Entry 0 counts too, so 100 records need 101 entries; reading the last one proves the room.
Result RecordNumberMap::reserve(int32_t records) {
  LittleEndian<int32_t> last = 0;
  Result result = extend_record_file((int64_t{records} + 1) * sizeof last, file_);
  return result == Result::ok ? read_record(last, records, file_) : result;
}

Result RecordNumberMap::add(int32_t old_number, int32_t new_number) {
  highest_ = old_number;
  return write_record(LittleEndian<int32_t>(new_number), old_number, file_);
}

Result RecordNumberMap::look_up(int32_t old_number, int32_t& new_number) const {
  LittleEndian<int32_t> stored = 0;
  // Numbers that add has not reached, and those below 1, give 0 and ok without a read.
  const bool is_mapped = old_number >= 1 && old_number <= highest_;
  const Result result = is_mapped ? read_record(stored, old_number, file_) : Result::ok;
  new_number = stored;
  return result;
}

}  // namespace korvo::fixer
