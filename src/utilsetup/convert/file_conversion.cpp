/*
 * Writes one data file with its key parts anew, from its old layout to its new one. The first
 * description on each side is the data part, and those after it are key parts. The header comes
 * first, then the data records, the end of the data part and the keys, each placed by counts that
 * were settled beforehand. Key parts that still fit are copied, and the others are written as
 * damaged, to be rebuilt later. The descriptions belong to the caller, and the new record counts
 * are left in them for the new dictionary.
 */
#include "utilsetup/convert/file_conversion.h"

#include "core/dictionary/field_table.h"
#include "core/process/reporting.h"
#include "utilsetup/convert/comparison.h"
#include "utilsetup/convert/field_conversion.h"
#include "utilsetup/expand/data_files.h"

namespace korvo {
namespace {

/// The records of this file hold values even where they begin like a free record.
bool has_no_free_records(const CompanyId& id, int file) {
  constexpr std::string_view kReceivables = "KVAR";
  constexpr int kAlwaysFilledFile = 14;
  return id.application == kReceivables && file == kAlwaysFilledFile;
}

// Compares the fields of all sections, so a change in the header fields alone is also a change.
bool is_same_file(const FileDescription* before, const FileDescription* after) {
  return before->number() == after->number() && !file_definitions_differ(*before, *after);
}

// Matched by section and number, so a field may move within the record. A null result means that
// the field is new.
const FieldDescriptor* counterpart(const FieldDescriptor& field, const FileSlot& record) {
  const auto found = std::ranges::find_if(record.fields, [&](const FieldDescriptor& each) {
    return each.section == field.section && each.number == field.number;
  });
  return found == record.fields.end() ? nullptr : &*found;
}

/// Whether the data part ends where records of this master's length put its end: its free record,
/// then its end record.
bool ends_as_laid_out(const FileRecord& master, Slot file) {
  // The count is taken from the file's own header and bounded before it is used to compute
  // positions.
  FileHeader header;
  if (read_record(header, 0, file) != Result::ok || header.total_records < 0 ||
      header.total_records > kMostRecords)
    return false;
  const PartExtent data{0, master.record_length, header.total_records};
  // With 10 records, record 11 must be free and the end record must follow. At a length of 100 the
  // free record is sought at byte 1100, at a length of 120 at byte 1320, which is how the two
  // layouts are told apart.
  return is_record_free(data.records + 1, data.record_length, file) == Result::ok &&
         end_record_stands(data, file);
}

}  // namespace

FileConversion::FileConversion(CompanyId id, std::vector<FileDescription*> before,
                               std::vector<FileDescription*> after)
    : id_(std::move(id)), before_(std::move(before)), after_(std::move(after)) {}

// Compares the parts pairwise, so a key part that was added, removed or moved also makes a
// conversion necessary.
bool FileConversion::is_needed() const {
  return !std::ranges::equal(before_, after_, is_same_file);
}

bool FileConversion::records_change() const {
  return file_definitions_differ(*before_.front(), *after_.front(), Section::data);
}

// Two layouts of the same record length would end in the same place and cannot be told apart, so
// the answer is then false. The file must also not fit the old layout, as one that fits both
// proves nothing.
bool FileConversion::has_new_layout(Slot file) const {
  const FileRecord& old_master = before_.front()->record;
  const FileRecord& new_master = after_.front()->record;
  return old_master.record_length != new_master.record_length &&
         ends_as_laid_out(new_master, file) && !ends_as_laid_out(old_master, file);
}

// To be run once for an object, since it may replace `before_` and it changes the descriptions
// behind `after_`.
Result FileConversion::run(Slot from, Slot to, bool converted_already) {
  // A convert that was cut short may have put this file in place already, while FR.DAT still
  // describes its old layout. Converted again, it would be lost; it is carried over as it is.
  // One that does not end as the templates now lay it out was converted to other templates.
  if (converted_already && !ends_as_laid_out(after_.front()->record, from))
    return show_error(Result::templates_changed, data_file(id_, before_.front()->number()).name);
  // From here both sides may be the same descriptions. Then no definition differs, and the data
  // records are copied unchanged.
  if (converted_already || has_new_layout(from)) before_ = after_;
  const FileRecord& old_master = before_.front()->record;
  PartExtent data;
  if (auto result = read_data_extent(old_master, from, data); result != Result::ok)
    return report(result);
  // Must precede the loop, because the credible node count of each key part depends on the size of
  // its master. These counts also decide where the parts lie in the new file.
  after_.front()->record.records_built = data.records;
  for (FileDescription* key_file : std::span(after_).subspan(1))
    key_file->record.records_built = credible_node_count(key_file->record, after_.front()->record);
  load_key_descriptors(old_record_, id_, *before_.front(), Access::read_only);
  load_key_descriptors(new_record_, id_, *after_.front(), Access::read_only);

  Result result = convert_record(0, Section::header, from, to);
  if (result == Result::ok) result = write_data_records(data, from, to);
  // The steps up to here have shown their own errors. Passing the result to `report` would show it
  // a second time.
  if (result != Result::ok) return result;

  result = write_part_end({0, new_record_.record_length, data.records}, to);
  // Keys refer to records by their place and contents, so they can serve only if the records are
  // unchanged and as many as the dictionary recorded. Where both sides are the same descriptions
  // the counts agree by the assignment above, and the test of each key part has to decide.
  const bool keys_are_usable = !records_change() && data.records == old_master.records_built;
  if (result == Result::ok) result = write_key_parts(keys_are_usable, from, to);
  return report(result == Result::ok ? flush_record_file(to) : result);
}

Result FileConversion::write_data_records(const PartExtent& before, Slot from, Slot to) {
  if (!records_change()) {
    // Record 0 is the header, converted separately, so the copy starts at record 1. With 10
    // records of 128 bytes it starts at byte 128 and runs for 1280, the offset of record 10. The
    // offsets are equal in both files because the record length is.
    const int64_t first = before.offset_of(1);
    return report(copy_file_bytes({from, first}, {to, first}, before.offset_of(before.records)));
  }
  Result result = Result::ok;
  for (int32_t number = 1; number <= before.records && result == Result::ok; ++number)
    result = convert_record(number, Section::data, from, to);
  return result;
}

// The field descriptors look into the two record buffers, so reading a record fills the old
// fields, and setting the new fields fills the record to be written.
Result FileConversion::convert_record(int32_t number, Section section, Slot from, Slot to) {
  const Bytes source = old_record_.record_buffer();
  const Bytes target = new_record_.record_buffer();
  if (auto result = read_record(source, number, from); result != Result::ok) return report(result);
  // The header can never be free, whatever its first bytes.
  const bool can_be_free =
      section == Section::data && !has_no_free_records(id_, new_record_.file_number);
  const bool is_free = can_be_free && has_free_mark(source);

  // Clears what the previous record left behind. Fields without a counterpart keep this zero, or
  // the blanks if they are text.
  fill_bytes(target, 0);
  for (FieldDescriptor& field : new_record_.fields) {
    if (field.section != section) continue;
    if (field.type == FieldType::text) fill_bytes(field.value, ' ');
    // The fields of a free record hold no values, so none is carried over and none can be refused.
    const FieldDescriptor* old_field = is_free ? nullptr : counterpart(field, old_record_);
    if (old_field && !carry_field_over(*old_field, field))
      return refuse_value(number, field.number);
  }

  if (section == Section::header) {
    // Done after the fields, so that the fixed part of the header, with its record counts, is
    // taken over exactly, whatever the field conversion put there.
    store(load<FileHeader>(source), target);
  } else if (is_free) {
    fill_bytes(target.first(kFreeMarkLength), kFreeMark);
  } else if (can_be_free && has_free_mark(target)) {
    return refuse_value(number, 0);  // In their new order, its values would pass for the mark.
  }
  return report(write_record(target, number, to));
}

/// A part is carried over as it is when neither its records nor its own definition have changed.
Result FileConversion::write_key_parts(bool keys_are_usable, Slot from, Slot to) {
  // Both lists include the data part at index 0, since the place of each key part depends on the
  // parts before it. The loop therefore starts at 1.
  const std::vector<PartExtent> sources = part_extents(before_, &FileRecord::records_built);
  const std::vector<PartExtent> targets = part_extents(after_, &FileRecord::records_built);
  for (size_t index = 1; index < after_.size(); ++index) {
    // Searched by number and definition, not by position: if parts 1, 2, 3 become 1, 3, the last
    // is taken from index 2 of the old file and goes to index 1 of the new.
    const auto same = std::ranges::find_if(
        before_, [&](const FileDescription* each) { return is_same_file(each, after_[index]); });
    const PartExtent* source = same == before_.end() ? nullptr : &sources[same - before_.begin()];
    const PartExtent& target = targets[index];
    // Equal record counts are required because the copy uses the target's length. The part in the
    // old file must also be whole, or damage would be carried over as a usable key.
    const bool is_kept = keys_are_usable && source && source->records == target.records &&
                         is_whole_key_part(*source, from);
    const Result result = is_kept ? copy_file_bytes({from, source->base}, {to, target.base},
                                                    target.end() - target.base)
                                  : write_damaged_key_part(target, to);
    if (result != Result::ok) return result;
    if (!is_kept) leaves_damaged_keys_ = true;
  }
  return Result::ok;
}

Result FileConversion::report(Result result) const {
  if (result == Result::ok) return result;
  return show_error(result, data_file(id_, before_.front()->number()).name);
}

// Gives a place such as "name, record 12, field 3". Field 0 means that the record as a whole is
// refused, and the field is then left out.
Result FileConversion::refuse_value(int32_t record, int field) const {
  std::string place =
      format_to_buffer("%s, record %ld", data_file(id_, before_.front()->number()).name, record);
  if (field != 0) place += format_to_buffer(", field %d", field);
  return show_error(Result::value_not_convertible, place);
}

}  // namespace korvo
