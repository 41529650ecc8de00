/*
 * Turns a field's value into the text that a report or a screen shows. `format_field_value`
 * fetches the value, from an application's variable or from the record of an open file, and
 * `field_text` formats it and cuts it to the field's width. The field's type decides whether the
 * value is treated as an amount, a whole number or a text; the edit code and the sign form refine
 * that.
 */
#include "terminal/report/layout/field_text.h"

#include <cmath>
#include <limits>

#include "core/base/dates.h"
#include "core/base/format.h"
#include "core/base/numbers.h"
#include "core/process/reporting.h"

namespace korvo {
namespace {

// The edit codes.
constexpr char kBlankIfZero = 'Z';
constexpr char kSigned = 'D';
constexpr char kSignedBlankIfZero = 'F';

constexpr int kStoredDecimals = 4;

/// A file's one-byte field comes as a text.
double number_in(const FieldValue& value) {
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* integer = std::get_if<int32_t>(&value)) return *integer;
  return static_cast<Byte>(character_at(std::get<std::string>(value), 0));
}

int32_t whole_number_in(const FieldValue& value) {
  using Limits = std::numeric_limits<int32_t>;
  const double number = number_in(value);
  // `std::clamp` would pass a NaN through, and converting one to an integer is undefined. Other
  // values stop at the limits: 3e9 becomes 2147483647.
  if (std::isnan(number)) return 0;
  return static_cast<int32_t>(std::clamp<double>(number, Limits::min(), Limits::max()));
}

SignColumn sign_column(const LayoutField& field) {
  return field.has_sign_column() ? SignColumn::trailing : SignColumn::none;
}

std::string amount_text(const LayoutField& field, double amount, int width) {
  return format_double_with_sign(amount, width, field.places(), Rounding{field.rounding},
                                 sign_column(field));
}

/// The number leaves the field's last column free, for the second letter of "CR".
std::string signed_amount_text(const LayoutField& field, double amount, SignForm sign) {
  // Subtracting from 0.0 keeps a zero positive, where a plain minus would give -0.0.
  if (sign.inverted) amount = 0.0 - amount;
  const int width = field.width - 1;
  // The sign is judged after rounding, so an amount that rounds to zero gets no "CR" or
  // parentheses.
  const bool is_negative = round_amount(amount, field.places(), Rounding{field.rounding}) < 0.0;
  if (!is_negative || sign.negative == NegativeForm::minus)
    return amount_text(field, amount, width);

  // In a field 10 wide with a sign column, a number that fills its 9 columns shrinks to 8 without
  // that column, and "CR" brings it to 10.
  std::string digits = amount_text(field, -amount, width);
  if (field.has_sign_column()) digits.pop_back();
  if (sign.negative == NegativeForm::credit) return digits + "CR";
  if (sign.negative == NegativeForm::unmarked) return digits;
  // A leading blank gives way to the opening parenthesis, so the digits keep their columns.
  if (digits.starts_with(' ')) digits.erase(0, 1);
  return '(' + digits + ')';
}

std::string decimal_text(const LayoutField& field, double amount, FieldUse use, SignForm sign) {
  const char edit = use == FieldUse::report ? field.print_edit : field.screen_edit;
  // Zero is tested after rounding to four decimals, whatever the field prints: 'Z' blanks 0.00004,
  // but not 0.004, even with two places.
  amount = round_amount(amount, kStoredDecimals, Rounding::half_up);
  if (amount == 0.0 && (edit == kBlankIfZero || edit == kSignedBlankIfZero)) return "";
  if (use == FieldUse::report && (edit == kSigned || edit == kSignedBlankIfZero))
    return signed_amount_text(field, amount, sign);
  return amount_text(field, amount, field.width);
}

std::string whole_number_text(const LayoutField& field, int32_t number, FieldUse use) {
  const char edit = use == FieldUse::report ? field.print_edit : field.screen_edit;
  // Only 'Z' blanks a zero here; 'F' does so for amounts alone.
  if (number == 0 && edit == kBlankIfZero) return "";
  if (field.type == 'Y') return format_to_buffer("%*d", field.width, static_cast<Byte>(number));
  if (field.type != 'J') return format_long_with_sign(number, field.width, sign_column(field));
  const std::string date = day_number_to_date_text(number, common().date_order);
  return format_to_buffer("%-*s", field.width, date);
}

std::string uncut_text(const LayoutField& field, const FieldValue& value, FieldUse use,
                       SignForm sign) {
  switch (field.type) {
    case 'D':
    case 'F': return decimal_text(field, number_in(value), use, sign);
    case 'I':
    case 'J':
    case 'L':
    case 'Y': return whole_number_text(field, whole_number_in(value), use);
    case 'C':
    case 'T': {
      const auto* text = std::get_if<std::string>(&value);
      return format_to_buffer("%-*s", field.width, text ? text->c_str() : "");
    }
    default: return "";
  }
}

Result read_file_field(const LayoutField& field, FieldValue& value) {
  // The file must already be open. If it is not, the message names it by pattern, such as
  // "ARxx05.DAT" for application "AR" and file 5.
  const CompanyId any_company = CompanyId{std::string(field.application)}.master();
  const Slot slot = find_open_slot(any_company, field.file);
  if (slot != Slot::none)
    return read_field_value(static_cast<Section>(field.section), field.number, value, slot);
  return show_error(Location::report_field, Result::bad_handle,
                    format_to_buffer("%sxx%02d.DAT", field.application, field.file));
}

}  // namespace

std::string field_text(const LayoutField& field, const FieldValue& value, FieldUse use,
                       SignForm sign) {
  // Returning early for a width of zero keeps `signed_amount_text` from asking for a width of -1.
  return field.width == 0 ? "" : uncut_text(field, value, use, sign).substr(0, field.width);
}

Result format_field_value(const ReportItem& item, FieldUse use, SignForm sign, std::string& text) {
  const auto field = item.body.as<LayoutField>();
  FieldValue value;
  const Result result = field.is_variable()
                            ? find_variable_value(use, item.section, field.number, value)
                            : read_file_field(field, value);
  text = result == Result::ok ? field_text(field, value, use, sign) : "";
  return result;
}

}  // namespace korvo
