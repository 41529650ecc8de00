// Telling the values that no program can have stored.
#pragma once

#include "core/records/slots.h"
#include "fixer/tables/applications.h"

namespace korvo::fixer {

enum class Verdict {
  good,
  clean_field,
  delete_record,
  correct_text,  ///< Every bad character is a printable one with its top bit set.
};

struct FieldCheck {
  enum class Fault { bad_number, bad_date, null_character, empty_key, bad_character };

  Verdict verdict = Verdict::good;
  Fault fault = Fault::bad_number;
  std::string_view before{};  ///< What the extended text has around a bad number's type.
  std::string_view after{};
  int float_exceptions = 0;  ///< Raised by arithmetic on the value.
};

/// Changes nothing.
FieldCheck check_field_value(const FieldDescriptor& field, Application application);

/// The extended form tells the faults of numbers apart and names the field.
std::string problem_text(const FieldCheck& check, const FieldDescriptor& field, bool extended);
std::string_view action_text(Verdict verdict);

/// Carries the verdict out in the record buffer of `slot`.
void mend_field(FieldDescriptor& field, Verdict verdict, Slot slot);

}  // namespace korvo::fixer
