/*
 * Converts between the bytes of a record's fields and the values that programs use, and keeps
 * track of which secondary keys have changed. Values go in through encode, which checks them
 * before it writes, and come out through field_value. Each descriptor also has a saved copy of its
 * bytes: set_field_value compares against it to set the key's state, and save_key_fields renews it
 * once the file holds the new keys. Looking up a field by number and showing failures is left to
 * the outer functions.
 */
#include "core/records/fields.h"

#include <cmath>
#include <limits>
#include <optional>

#include "core/base/format.h"
#include "core/base/numbers.h"
#include "core/process/reporting.h"

namespace korvo {
namespace {

// Doubles are stored without swapping bytes, so they need this; the integers go through BigEndian
// and do not.
static_assert(std::endian::native == std::endian::little, "D fields are stored as in memory");
using StoredDouble = std::array<Byte, sizeof(double)>;

double to_four_decimals(double value) { return round_amount(value, 4, Rounding::half_up); }

/// Scaling by a hundred twice, rounding each time, keeps the fourth decimal exact.
double scaled_twice(double value, double factor) {
  return to_four_decimals(to_four_decimals(value * factor) * factor);
}

std::optional<double> number_in(const FieldValue& value) {
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* integer = std::get_if<int32_t>(&value)) return *integer;
  return std::nullopt;
}

template <class Int>
bool encode_integer(double number, Bytes stored) {
  // Cut before the range is tested, so 32767.9 still fits 16 bits as 32767 while 32768 does not.
  // The test must come before the cast, which is undefined for a number out of range; a NaN fails
  // it as well.
  number = std::trunc(number);
  const bool fits =
      number >= std::numeric_limits<Int>::min() && number <= std::numeric_limits<Int>::max();
  if (fits) store(BigEndian<Int>(static_cast<Int>(number)), stored);
  return fits;
}

bool encode_number(FieldType type, double number, Bytes stored) {
  switch (type) {
    case FieldType::real:
      store(std::bit_cast<StoredDouble>(to_four_decimals(number)), stored);
      return true;
    case FieldType::amount:
      // An amount is stored as a count of ten-thousandths: 12.3456 becomes 1234.56 and then
      // 123456. The largest that fits 32 bits is 214748.3647.
      return encode_integer<int32_t>(scaled_twice(to_four_decimals(number), 100.0), stored);
    case FieldType::integer: return encode_integer<int16_t>(number, stored);
    default: return encode_integer<int32_t>(number, stored);
  }
}

std::string_view up_to_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

Byte empty_byte(FieldType type) { return type == FieldType::text ? ' ' : 0; }

bool encode(FieldType type, const FieldValue& value, Bytes stored) {
  // A width above zero marks the numeric types; the others take only strings.
  if (stored_width(type) > 0) {
    const auto number = number_in(value);
    return number && encode_number(type, *number, stored);
  }
  const auto* text = std::get_if<std::string>(&value);
  if (!text) return false;
  const std::string_view all = *text;
  const std::string_view content = type == FieldType::text ? up_to_nul(all) : all;
  // The padding goes in first, since the copy covers no more than the content: "AB" in a text
  // field of four bytes becomes "AB" and two blanks. Content that is too long is cut without a
  // failure.
  fill_bytes(stored, empty_byte(type));
  copy_bytes(text_bytes(content.substr(0, stored.size())), stored);
  return true;
}

// The other states belong to fields whose changes are not tracked, and must not be overwritten
// with these two.
bool is_secondary_key(const FieldDescriptor& field) {
  return field.state == FieldState::unchanged || field.state == FieldState::changed;
}

/// A key file's descriptors name fields but hold none.
FieldDescriptor* find_value_field(Section section, int number, Slot slot) {
  return file_slot(slot).buffer ? find_field_descriptor(section, number, slot) : nullptr;
}

// Passes success through, so that callers can hand over any result.
Reported report_field(Location location, Result result, Section section, int number, Slot slot) {
  if (result == Result::ok) return {result};
  return show_error(
      location, result,
      format_to_buffer("%s (%d-%d)", make_slot_data_file_name(slot), section, number));
}

}  // namespace

FieldDescriptor* find_field_descriptor(Section section, int number, Slot slot) {
  for (FieldDescriptor& field : file_slot(slot).fields) {
    if ((section == Section::none || field.section == section) &&
        (number == kAnyField || field.number == number)) {
      return &field;
    }
  }
  return nullptr;
}

FieldValue field_value(const FieldDescriptor& field) {
  switch (field.type) {
    case FieldType::real: return std::bit_cast<double>(load<StoredDouble>(field.value));
    case FieldType::amount: return scaled_twice(load<BigEndian<int32_t>>(field.value), 0.01);
    case FieldType::integer: return int32_t{load<BigEndian<int16_t>>(field.value)};
    case FieldType::date:
    case FieldType::long_integer: return load<BigEndian<int32_t>>(field.value).value();
    case FieldType::text: return std::string(up_to_nul(as_text(field.value)));
    default: return std::string(as_text(field.value));
  }
}

Result set_field_value(FieldDescriptor& field, const FieldValue& value) {
  // A failed encode has written nothing, so value and state still agree on return.
  if (!encode(field.type, value, field.value)) return Result::not_a_number;
  if (is_secondary_key(field)) {
    // The stored bytes are compared, not the values given: in a real field that was saved as 5,
    // storing 5.00001 rounds to 5 and leaves the key unchanged. Putting the old value back also
    // clears an earlier change.
    const bool same = compare_bytes(field.value, field.saved) == 0;
    field.state = same ? FieldState::unchanged : FieldState::changed;
  }
  return Result::ok;
}

Result read_field_value(Section section, int number, FieldValue& value, Slot slot) {
  const FieldDescriptor* field = find_value_field(section, number, slot);
  if (!field)
    return report_field(Location::field_read, Result::field_not_found, section, number, slot);
  value = field_value(*field);
  return Result::ok;
}

Result store_field_value(Section section, int number, const FieldValue& value, Slot slot) {
  FieldDescriptor* field = find_value_field(section, number, slot);
  const Result result = field ? set_field_value(*field, value) : Result::field_not_found;
  return report_field(Location::field_store, result, section, number, slot);
}

Result reset_record_fields(Section section, Slot slot) {
  if (!find_value_field(section, kAnyField, slot))
    return show_error(Location::field_reset, Result::section_not_found);
  // Bytes that belong to no field must not keep what an earlier record left there.
  fill_bytes(file_slot(slot).record_buffer(), 0);
  for (FieldDescriptor& field : file_slot(slot).fields) {
    if (field.section != section) continue;
    fill_bytes(field.value, empty_byte(field.type));
    // The saved copy is emptied too, so that later changes are measured against an empty record
    // rather than the previous one.
    fill_bytes(field.saved, empty_byte(field.type));
    if (field.state == FieldState::changed) field.state = FieldState::unchanged;
  }
  return Result::ok;
}

void save_key_fields(Section section, Slot slot) {
  for (FieldDescriptor& field : file_slot(slot).fields) {
    if (field.section != section || !is_secondary_key(field)) continue;
    // From here on the present bytes are the ones that set_field_value compares with.
    copy_bytes(field.value, field.saved);
    field.state = FieldState::unchanged;
  }
}

}  // namespace korvo
