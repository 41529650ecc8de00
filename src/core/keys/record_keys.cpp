/*
 * Keeps the key parts of a data file in step with its records. Each change builds a key from the
 * record's field descriptors, then inserts it into or deletes it from the part at the same index.
 * The fields must therefore still hold the record in question when these functions are called.
 * Inserting stops at the first failure and takes back what it did, whereas removing and renewing
 * go on through the remaining parts and return the first failure.
 */
#include "core/keys/record_keys.h"

#include <tuple>

#include "core/keys/key_part.h"
#include "core/process/reporting.h"
#include "core/records/fields.h"

namespace korvo {
namespace {

enum class KeyUpdate { insert, remove, remove_saved };

Result update_record_key(int32_t record, Slot slot, size_t index, KeyUpdate update) {
  // `index` counts in `key_slots`, which runs parallel to `key_files`; a part without an open slot
  // is refused here.
  if (index >= file_slot(slot).key_slots.size()) {
    return show_error(Location::record_operation, Result::bad_handle,
                      make_slot_data_file_name(slot));
  }
  const Slot key_slot = file_slot(slot).key_slots[index];
  Key key;
  // After an edit the tree still holds the key of the old values, so removing it needs the saved
  // ones.
  const auto source = update == KeyUpdate::remove_saved ? KeySource::saved : KeySource::current;
  if (auto result = build_key_from_fields(key, record, slot, key_slot, source);
      result != Result::ok) {
    return result;
  }
  return update == KeyUpdate::insert ? insert_index_key(key.bytes(), key_slot)
                                     : delete_index_key(key.bytes(), key_slot);
}

// Lets a loop finish its other parts after a failure without losing the result that came first.
void keep_first_failure(Result& first, Result next) {
  if (first == Result::ok) first = next;
}

Result remove_first_keys(int32_t record, Slot slot, size_t count) {
  Result result = Result::ok;
  for (size_t index = 0; index < count; ++index) {
    if (is_key_role(file_slot(slot).key_files[index].kind))
      keep_first_failure(result, update_record_key(record, slot, index, KeyUpdate::remove));
  }
  return result;
}

/// A field that the master lacks counts too, so that building the key reports it.
bool has_changed_field(Slot slot, Slot key_slot) {
  return std::ranges::any_of(file_slot(key_slot).fields, [&](const FieldDescriptor& named) {
    const FieldDescriptor* field = find_field_descriptor(Section::data, named.number, slot);
    return !field || field->state == FieldState::changed;
  });
}

}  // namespace

Result build_key_from_fields(Key& key, int32_t record, Slot data_slot, Slot key_slot,
                             KeySource source) {
  key.length = 0;
  const auto append = [&](ByteView bytes) {
    if (key.length + bytes.size() > key.buffer.size()) return false;
    copy_bytes(bytes, Bytes(key.buffer).subspan(key.length));
    key.length += bytes.size();
    return true;
  };

  for (const FieldDescriptor& named : file_slot(key_slot).fields) {
    // Fields ahead of the first header field are passed over. Once the key has bytes, fields of
    // every section are added: data, header, data gives a key of the last two.
    if (key.length == 0 && named.section != Section::header) continue;
    const FieldDescriptor* field = find_field_descriptor(Section::data, named.number, data_slot);
    if (!field) return show_error(Location::key_build, Result::field_not_found);
    // A primary key field never changes, so its current value serves. Every other one is taken
    // as it was read, changed in the buffer or not, so that the key found is the one stored.
    const bool saved = source == KeySource::saved && (field->state == FieldState::changed ||
                                                      field->state == FieldState::unchanged);
    if (!append(saved ? field->saved : field->value))
      return show_error(Location::key_build, Result::bad_description);
  }
  if (key.length == 0) return show_error(Location::key_build, Result::field_not_found);
  // The number makes keys with equal fields distinct. High byte first, it also sorts by record
  // when bytes are compared: 258 is stored as 00 00 01 02, after 255 as 00 00 00 FF.
  const BigEndian<int32_t> number = record;
  if (!append(bytes_of(number))) return show_error(Location::key_build, Result::bad_description);
  return Result::ok;
}

Result insert_record_keys(int32_t record, Slot slot) {
  const std::vector<KeyFileEntry>& key_files = file_slot(slot).key_files;
  for (size_t index = 0; index < key_files.size(); ++index) {
    if (!is_key_role(key_files[index].kind)) continue;
    if (auto result = update_record_key(record, slot, index, KeyUpdate::insert);
        result != Result::ok) {
      // Undoes only the parts before this one: a failure at index 2 removes the keys from 0 and 1.
      // The result returned is that of the insert, whatever the removals give.
      std::ignore = remove_first_keys(record, slot, index);  // A part that refuses marks itself.
      return result;
    }
  }
  return Result::ok;
}

Result remove_record_keys(int32_t record, Slot slot) {
  return remove_first_keys(record, slot, file_slot(slot).key_files.size());
}

Result renew_record_keys(int32_t record, Slot slot, KeyRenewal renewal) {
  Result result = Result::ok;
  const std::vector<Slot>& key_slots = file_slot(slot).key_slots;
  for (size_t index = 0; index < key_slots.size(); ++index) {
    // A part whose slot describes no fields has nothing to build a key from.
    if (file_slot(key_slots[index]).fields.empty()) continue;
    if (renewal == KeyRenewal::changed) {
      // If none of the key's fields changed, the stored key is still right and the part is left
      // untouched.
      if (!has_changed_field(slot, key_slots[index])) continue;
      // The new key is inserted below even if this removal fails. Any other renewal skips the
      // removal and only inserts.
      keep_first_failure(result, update_record_key(record, slot, index, KeyUpdate::remove_saved));
    }
    keep_first_failure(result, update_record_key(record, slot, index, KeyUpdate::insert));
  }
  return result;
}

}  // namespace korvo
