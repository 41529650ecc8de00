/*
 * Carries the value of one field into a field that may have another type or length. Like types are
 * copied directly, dates and texts go through the date text, and other pairs pass as plain content
 * or as a number. Values that change type are read back after they are stored, and one that did
 * not survive makes the result false, so that the caller can refuse the record.
 */
#include "utilsetup/convert/field_conversion.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/base/dates.h"
#include "core/base/format.h"
#include "core/base/numbers.h"
#include "core/records/fields.h"

namespace korvo {
namespace {

constexpr int kDecimals = 4;

bool is_numeric(const FieldDescriptor& field) { return stored_width(field.type) > 0; }

/// Of a text or of plain bytes, without the padding.
std::string content_of(const FieldDescriptor& field) {
  // For text and plain bytes only: `std::get` throws for a numeric field, whose value is not a
  // string.
  const auto content = std::get<std::string>(field_value(field));
  const char padding = field.type == FieldType::text ? ' ' : '\0';
  // A text "AB" padded to four gives position 1, so two characters are kept. Where all is padding
  // the search gives `npos`, and adding 1 wraps it to 0, which leaves an empty string.
  return content.substr(0, content.find_last_not_of(padding) + 1);
}

// Reading it back catches a cut: "ABCDE" in a field of four comes back as "ABCD" and is refused.
// Content that ends in the target's own padding is refused too.
bool store_content(std::string_view content, FieldDescriptor& field) {
  return set_field_value(field, std::string(content)) == Result::ok && content_of(field) == content;
}

/// Stricter than an entry field: all of the text must be the number.
std::optional<double> number_in_text(std::string_view text) {
  // With `fixed`, "1e3" stops at the 'e' and is refused, as is an empty text or a leading '+'.
  // "inf" and "nan" do pass, which is why `store_number` tests for finite numbers.
  double number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number, std::chars_format::fixed);
  return error == std::errc() && stop == end ? std::optional(number) : std::nullopt;
}

/// A single plain byte is a small number. A longer run is none, unless it is empty.
std::optional<double> number_in(const FieldDescriptor& field) {
  if (is_numeric(field)) {
    const FieldValue value = field_value(field);
    if (const auto* integer = std::get_if<int32_t>(&value)) return *integer;
    return round_amount(std::get<double>(value), kDecimals, Rounding::half_up);
  }
  const std::string content = content_of(field);
  // Blank text counts as 0, and so does a single byte of 0, whose content has been stripped as
  // padding.
  if (content.empty()) return 0;
  if (field.type != FieldType::text)
    return field.length == 1 ? std::optional<double>(field.value.front()) : std::nullopt;
  return number_in_text(trim(content));
}

// 12.5 becomes "12.5000" and then "12.5". For 100, "100.0000" is cut back to the point and then
// loses it; the zeros before the point are never reached.
std::string decimal_text(double number) {
  std::string text = format_to_buffer("%.4f", number);
  text.resize(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

bool store_number(double number, FieldDescriptor& field) {
  if (!std::isfinite(number)) return false;
  FieldValue value = number;
  if (field.type == FieldType::text) {
    value = decimal_text(number);
  } else if (!is_numeric(field)) {
    // The clamp keeps the cast within a byte and does not make the value acceptable: 300 is stored
    // as 255, and the comparison below refuses it. So is 7.5, which is stored as 7.
    value = std::string(1, static_cast<char>(static_cast<Byte>(std::clamp(number, 0.0, 255.0))));
  }
  if (set_field_value(field, value) != Result::ok) return false;
  // Less than half of the last decimal is only the difference between two ways of rounding.
  const auto stored = number_in(field);
  return stored && std::abs(*stored - number) < 0.00005;
}

// Day 0 stands for no date and becomes an empty text. The range is tested first, so that only day
// numbers within it are turned into text.
bool date_to_text(const FieldDescriptor& from, FieldDescriptor& to) {
  const auto day = std::get<int32_t>(field_value(from));
  if (day < 0 || day > kLastDayNumber) return false;
  return store_content(day == 0 ? "" : day_number_to_date_text(day), to);
}

bool text_to_date(const FieldDescriptor& from, FieldDescriptor& to) {
  const std::string text = content_of(from);
  if (text.empty() || text == kNoDate) return store_number(0, to);
  const int32_t day = date_text_to_day_number(text);
  // The day must give back the very same text, so a date written in another form is refused rather
  // than altered.
  return day > 0 && day_number_to_date_text(day) == text && store_number(day, to);
}

}  // namespace

// The order of the cases matters. Like numeric types are copied byte for byte, without rounding.
// Dates and texts must be caught before the general case, which would write a date as the digits
// of its day number. What reaches the end has a number on at least one side.
bool carry_field_over(const FieldDescriptor& from, FieldDescriptor& to) {
  if (from.type == to.type && is_numeric(from)) {
    copy_bytes(from.value.first(stored_width(from.type)), to.value);
    return true;
  }
  if (from.type == to.type) return set_field_value(to, field_value(from)) == Result::ok;
  if (from.type == FieldType::date && to.type == FieldType::text) return date_to_text(from, to);
  if (from.type == FieldType::text && to.type == FieldType::date) return text_to_date(from, to);
  if (!is_numeric(from) && !is_numeric(to)) return store_content(content_of(from), to);
  const auto number = number_in(from);
  return number && store_number(*number, to);
}

}  // namespace korvo
