/*
 * Judges one field value by its type and carries out the verdict in the record buffer. A check
 * returns a verdict, which says what is to be done, and a fault, which says why. The two text
 * functions turn these into the report's words, and `mend_field` acts on the verdict alone.
 * Checking and mending are separate steps, so a diagnosis can use the first without the second.
 */
#include "fixer/diagnose/field_check.h"

#include <cfenv>
#include <cmath>
#include <tuple>

#include "core/base/dates.h"
#include "core/base/format.h"
#include "core/records/fields.h"

namespace korvo::fixer {
namespace {

using Fault = FieldCheck::Fault;

// The lower bound is itself allowed and the upper is not: -999,999,999 and 999,999,999.99 pass,
// while 1,000,000,000 is too large.
constexpr double kLowestDouble = -999999999.0;
constexpr double kDoubleLimit = 1000000000.0;
constexpr Byte kSevenBits = 0x7F;

/// An account number may lack its sub-account and its department.
constexpr std::array kOptionalAccountFields = {6, 7};

// The flags are cleared first, so that what is read back comes from this operation. The volatile
// operand and result keep the compiler from working it out beforehand or dropping it.
template <class Operation>
int exceptions_of(double value, Operation operation) {
  constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
  const volatile double operand = value;
  std::feclearexcept(kFaults);
  [[maybe_unused]] const volatile double result = operation(operand);
  return std::fetestexcept(kFaults);
}

// The result keeps views of both texts, so they must outlive it, as literals do.
FieldCheck bad_number(std::string_view before, std::string_view after = {}, int exceptions = 0) {
  return {Verdict::clean_field, Fault::bad_number, before, after, exceptions};
}

FieldCheck check_double(double value) {
  // Takes positive infinity and any NaN with a clear sign bit. Negative infinity goes on to be
  // "Too Small".
  if (!std::isfinite(value) && !std::signbit(value)) return bad_number("isnan() Bad ");
  // Must come before the range tests: comparisons with a NaN are false, so it would pass both. A
  // signalling NaN raises an invalid operation when multiplied and a quiet one raises nothing,
  // which tells the two texts apart.
  if (std::isnan(value)) {
    const int raised = exceptions_of(value, [](double operand) { return operand * 0.01; });
    return bad_number(raised != 0 ? "Multi Bad " : "Comparison Bad ", {}, raised);
  }
  if (value < kLowestDouble) return bad_number({}, " Too Small");
  if (value >= kDoubleLimit) return bad_number({}, " Too Large");
  return {};
}

/// A record cannot do without its primary key.
FieldCheck unusable(const FieldDescriptor& field, Fault fault) {
  const bool is_key = field.state == FieldState::primary && field.section == Section::data;
  return {is_key ? Verdict::delete_record : Verdict::clean_field, fault};
}

FieldCheck check_date(const FieldDescriptor& field) {
  // Day 0 and `kLastDayNumber` are both good, and a negative number is not.
  const int32_t day = load<BigEndian<int32_t>>(field.value);
  return day < 0 || day > kLastDayNumber ? unusable(field, Fault::bad_date) : FieldCheck{};
}

/// Without a branch, since nearly every text passes.
bool is_plain_text(ByteView text) {
  unsigned bad = 0;
  for (const Byte c : text) bad |= static_cast<unsigned>(!is_printable(c));
  return bad == 0;
}

// Fields 6 and 7 may be blank in `kvgl` alone. In another application a primary key with these
// numbers needs a value.
bool needs_value(const FieldDescriptor& field, Application application) {
  return field.state == FieldState::primary && field.section == Section::data &&
         (application != Application::kvgl ||
          std::ranges::count(kOptionalAccountFields, field.number) == 0);
}

FieldCheck check_text(const FieldDescriptor& field, Application application) {
  const ByteView text = field.value;
  // A key of bytes that only become blanks once corrected is not empty: it is corrected.
  if (needs_value(field, application) && is_filled_with(text, ' '))
    return unusable(field, Fault::empty_key);
  if (is_plain_text(text)) return {};
  // Looked for before the top bits, so that a null gets its own fault.
  if (std::ranges::count(text, 0) > 0) return unusable(field, Fault::null_character);
  // A byte 0xC1 becomes 0x41, an "A", and can be corrected. 0x81 becomes the control character
  // 0x01, so one such byte makes the whole text unusable.
  if (std::ranges::all_of(text, [](Byte c) { return is_printable(c & kSevenBits); }))
    return {Verdict::correct_text, Fault::bad_character};
  return unusable(field, Fault::bad_character);
}

std::string short_text(Fault fault) {
  switch (fault) {
    case Fault::bad_number: return "Invalid Number";
    case Fault::bad_date: return "Bad Date Range in Field";
    case Fault::empty_key: return "Empty Key";
    // A null character has no short text of its own and ends up here.
    default: return "Bad Character";
  }
}

std::string extended_text(const FieldCheck& check, int number) {
  switch (check.fault) {
    case Fault::bad_number:
      // The parts carry their own blanks: field 5 gives "isnan() Bad Double dn:5:" or "Double Too
      // Small dn:5:".
      return format_to_buffer("%sDouble%s dn:%d:", check.before, check.after, number);
    case Fault::bad_date: return format_to_buffer("Bad date dn:%d: ", number);
    case Fault::null_character: return format_to_buffer("Null 'T' dn:%d:", number);
    case Fault::empty_key: return format_to_buffer("Empty Key dn:%d:", number);
    default: return format_to_buffer("Bad char dn:%d:", number);
  }
}

}  // namespace

FieldCheck check_field_value(const FieldDescriptor& field, Application application) {
  switch (field.type) {
    case FieldType::real:
      // The eight bytes are taken as they stand, unlike a date, which is read as big-endian.
      return check_double(
          std::bit_cast<double>(load<std::array<Byte, sizeof(double)>>(field.value)));
    case FieldType::date: return check_date(field);
    case FieldType::text: return check_text(field, application);
    // Any four bytes are an amount within the limit of 999,999.9999, and any bytes an integer.
    default: return {};
  }
}

std::string problem_text(const FieldCheck& check, const FieldDescriptor& field, bool extended) {
  // A date can also be the primary key and cost the record, but the suffix is kept for texts.
  const bool names_key = check.verdict == Verdict::delete_record && field.type == FieldType::text;
  return (extended ? extended_text(check, field.number) : short_text(check.fault)) +
         (names_key ? ",Primary Key" : "");
}

std::string_view action_text(Verdict verdict) {
  // A text to be corrected is announced as "Clean Field." too.
  return verdict == Verdict::delete_record ? "Delete Record." : "Clean Field.";
}

void mend_field(FieldDescriptor& field, Verdict verdict, Slot slot) {
  switch (verdict) {
    case Verdict::good: break;
    case Verdict::correct_text:
      for (Byte& c : field.value) c &= kSevenBits;
      break;
    case Verdict::clean_field:
      // Zero bytes make a number or a date that passes the check again.
      fill_bytes(field.value, field.type == FieldType::text ? ' ' : 0);
      break;
    case Verdict::delete_record:
      std::ignore = reset_record_fields(Section::data, slot);  // It has a field: this one.
      // The mark goes on after the reset, which could otherwise write over it, as it lies in the
      // record's first bytes.
      fill_bytes(file_slot(slot).record_buffer().first(kFreeMarkLength), kFreeMark);
      break;
  }
}

}  // namespace korvo::fixer
