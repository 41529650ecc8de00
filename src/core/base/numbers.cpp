#include "core/base/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "core/base/format.h"

namespace korvo {
namespace {

constexpr int kMostDecimals = 6;

/// Adds `addend` to the digit at `position` of a text that has a spare leading zero.
void add_to_digit(std::string& digits, std::size_t position, int addend) {
  for (; addend > 0; --position) {
    if (digits[position] == '.') continue;
    const int sum = digits[position] - '0' + addend;
    digits[position] = static_cast<char>('0' + sum % 10);
    addend = sum / 10;
  }
}

/// The number that `text` begins with, read as the C library reads one: blanks first are skipped
/// (so "- 5" is -5), a sign may lead, and the first character that cannot go on with the number
/// ends it. 0 when no number begins there; none when it is too large to hold.
std::optional<double> leading_number(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.starts_with('-')) return 0.0;  // A second sign: no number.
  double magnitude = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (parsed.ec == std::errc::result_out_of_range || !std::isfinite(magnitude)) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

template <class Int>
Result parse_integer_field(std::string_view text, Int& value) {
  double number = 0;
  if (auto result = parse_double_field(text, number); result != Result::ok) return result;
  number = std::trunc(number);
  if (number < std::numeric_limits<Int>::min() || number > std::numeric_limits<Int>::max())
    return Result::not_a_number;
  value = static_cast<Int>(number);
  return Result::ok;
}

}  // namespace

double round_amount(double value, int decimals, Rounding mode) {
  if (!std::isfinite(value)) return value;
  decimals = std::min(decimals & 0xF, kMostDecimals);

  std::string digits = "0" + double_to_text(std::abs(value), kMostDecimals, 'f') + "0";
  const std::size_t first_dropped = digits.find('.') + 1 + decimals;
  add_to_digit(digits, first_dropped, mode == Rounding::half_up ? 5 : mode == Rounding::up ? 9 : 0);

  double rounded = std::abs(value);
  std::from_chars(digits.data(), digits.data() + first_dropped, rounded);
  return value < 0.0 ? -rounded : rounded;
}

std::string format_long_with_sign(std::int32_t value, int width, SignColumn sign) {
  if (sign == SignColumn::none) return format_to_buffer("%*.*ld", width, width, value);
  return format_to_buffer("%*.*ld%c", width - 1, width - 1, std::abs(std::int64_t{value}),
                          value < 0 ? '-' : ' ');
}

std::string format_double_with_sign(double value, int width, int decimals, Rounding mode,
                                    SignColumn sign) {
  value = round_amount(value, decimals, mode);
  if (sign == SignColumn::none) return format_to_buffer("%*.*lf", width, decimals, value);
  return format_to_buffer("%*.*lf%c", width - 1, decimals, std::abs(value),
                          value < 0.0 ? '-' : ' ');
}

Result parse_double_field(std::string_view text, double& value) {
  text = trim(text);
  const char first = character_at(text, 0);
  if (!text.empty() && !is_digit(first) && first != '+' && first != '-' && first != '.')
    return Result::not_a_number;

  const bool negative = first == '-' || text.ends_with('-');
  if (first == '-') text.remove_prefix(1);
  const std::optional<double> number = leading_number(text);
  if (!number) return Result::not_a_number;
  value = negative ? -std::abs(*number) : *number;
  return Result::ok;
}

Result parse_long_field(std::string_view text, std::int32_t& value) {
  return parse_integer_field(text, value);
}

Result parse_int_field(std::string_view text, std::int16_t& value) {
  return parse_integer_field(text, value);
}

}  // namespace korvo
