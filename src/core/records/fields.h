// The fields of the record in a file set's buffer, between their stored form and a program's.
#pragma once

#include <string>
#include <variant>

#include "core/records/slots.h"

namespace korvo {

/// D and F fields are doubles; I, J and L fields integers; T fields and all others their bytes.
using FieldValue = std::variant<double, int32_t, std::string>;

inline constexpr int kAnyField = 0;

/// The first descriptor that fits, or null. `Section::none` stands for any section.
FieldDescriptor* find_field_descriptor(Section section, int number, Slot slot);

/// A text keeps its padding, and ends at a NUL.
FieldValue field_value(const FieldDescriptor& field);

/// Either kind of number goes into any numeric field, cut toward zero for an integer. A value that
/// does not fit, or is of the wrong kind, is `not_a_number` and changes nothing. Nothing is shown.
Result set_field_value(FieldDescriptor& field, const FieldValue& value);

// By field number. These show their failures.
Result read_field_value(Section section, int number, FieldValue& value, Slot slot);
Result store_field_value(Section section, int number, const FieldValue& value, Slot slot);

/// Makes the buffer the empty record that a program fills before an add.
Result reset_record_fields(Section section, Slot slot);

/// Takes the secondary key fields as they are now for what the file holds.
void save_key_fields(Section section, Slot slot);

}  // namespace korvo
