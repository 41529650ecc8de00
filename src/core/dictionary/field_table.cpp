/*
 * Turns the field lists of a file description into offsets within a record, and from these into
 * descriptors that point into a slot's buffer. One placing routine serves both the checks and the
 * loading, so what was checked is what gets used. The checks must come first, because loading cuts
 * its views out of the buffer by those offsets without testing them again.
 */
#include "core/dictionary/field_table.h"

namespace korvo {
namespace {

struct PlacedField {
  FieldEntry entry;
  Section section;
  int offset;
  int saved_offset;  ///< Among the saved copies, for a key field.
};

// Offsets are running sums of the lengths. A key field of 6 bytes, a plain one of 30 and a key
// field of 4 get offsets 0, 6 and 36, and saved offsets 0, 6 and 6. The plain field's saved offset
// has no use.
std::vector<PlacedField> place_fields(const FileDescription& file) {
  std::vector<PlacedField> fields;
  int offset = 0;
  int saved_offset = 0;
  for (const FieldListRecord& list : file.field_lists) {
    // Sequence 0 begins a new section, whose fields count from the start of the record again;
    // higher numbers continue the list before.
    if (list.sequence == 0) offset = saved_offset = 0;
    for (const FieldEntry& entry : list.used()) {
      fields.push_back({entry, list.section, offset, saved_offset});
      offset += entry.length;
      if (is_key_role(entry.role)) saved_offset += entry.length;
    }
  }
  return fields;
}

FieldDescriptor descriptor_of(const PlacedField& field, const FileSlot& slot) {
  const FieldEntry& entry = field.entry;
  FieldDescriptor descriptor{entry.number, field.section, entry.type, entry.length};
  // A key file's slot is given no buffer here, so its descriptors carry number, type and length
  // without a value.
  if (!slot.buffer) return descriptor;

  descriptor.value = slot.buffer.bytes().subspan(field.offset, entry.length);
  // Saved copies lie directly behind the record: with a record of 128 bytes, saved offset 6 is
  // byte 134 of the buffer. Without write access the buffer has no such bytes.
  if (slot.access == Access::read_write && is_key_role(entry.role)) {
    descriptor.state = entry.role == KeyRole::primary ? FieldState::primary : FieldState::unchanged;
    descriptor.saved =
        slot.buffer.bytes().subspan(slot.record_length + field.saved_offset, entry.length);
  }
  return descriptor;
}

}  // namespace

bool is_usable_master(const FileDescription& master) {
  const FileRecord& record = master.record;
  // In a record of 128 bytes, a field of 8 fits at offset 120 but not at 121.
  const auto fits = [&](const PlacedField& field) {
    const int length = field.entry.length;
    return length >= stored_width(field.entry.type) &&
           field.offset + length <= record.record_length &&
           (!is_key_role(field.entry.role) ||
            field.saved_offset + length <= record.saved_key_bytes);
  };
  // The record must hold a file header, since that is read as record 0. The sign of
  // `saved_key_bytes` is tested apart, because a file without key fields would not reveal it.
  const auto fields = place_fields(master);
  return record.is_master() && record.record_length >= static_cast<int>(sizeof(FileHeader)) &&
         record.saved_key_bytes >= 0 && std::ssize(fields) <= record.field_count &&
         std::ranges::all_of(fields, fits);
}

bool is_usable_key_file(const FileDescription& key_file, const FileDescription& master) {
  const auto named = place_fields(key_file);
  const auto held = place_fields(master);
  // A key is the record number plus the fields it names. Their lengths come from the master's data
  // section, not from the key file's own list.
  int key_length = kKeyRecordNumberLength;
  for (const PlacedField& name : named) {
    const auto field = std::ranges::find_if(held, [&](const PlacedField& each) {
      return each.section == Section::data && each.entry.number == name.entry.number;
    });
    if (field != held.end()) key_length += field->entry.length;
  }
  const FileRecord& record = key_file.record;
  return !record.is_master() && record.record_length >= node_size_of(kKeyRecordNumberLength) &&
         std::ssize(named) <= record.field_count && key_length <= kMaxKeyLength;
}

// The first part is the master. An empty list is what `parts_of` gives when a part is not
// described. Key files must also have a true node size, which opening alone does not ask for.
Result check_parts(std::span<FileDescription* const> parts) {
  if (parts.empty()) return Result::file_not_described;
  const FileDescription& master = *parts.front();
  const auto is_usable_key = [&](const FileDescription* key_file) {
    return is_usable_key_file(*key_file, master) && is_node_size(key_file->record.record_length);
  };
  const bool usable =
      is_usable_master(master) && std::ranges::all_of(parts.subspan(1), is_usable_key);
  return usable ? Result::ok : Result::bad_description;
}

void load_key_descriptors(FileSlot& slot, const CompanyId& id, const FileDescription& file,
                          Access access) {
  slot.company = id;
  slot.file_number = file.number();
  slot.record_length = file.record.record_length;
  slot.access = access;
  if (file.record.is_master()) {
    // The condition must match the one in `descriptor_of`, which points into these extra bytes.
    const int saved_bytes = access == Access::read_write ? file.record.saved_key_bytes.value() : 0;
    slot.buffer = HeapBlock(slot.record_length + saved_bytes, Location::file_set);
    slot.key_files = file.key_files();
  }
  // Runs last, because the descriptors need the slot's buffer, access and record length. Fields
  // are appended, so the slot must come without any.
  for (const PlacedField& field : place_fields(file))
    slot.fields.push_back(descriptor_of(field, slot));
}

}  // namespace korvo
