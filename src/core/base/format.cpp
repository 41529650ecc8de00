/*
 * Builds text from a format and its arguments. `format_output` copies the literal parts and parses
 * each conversion, `text_of` turns the argument into characters, and `append_field` cuts and pads
 * them. Real numbers are scaled to one whole digit and a power of ten, rounded once by adding half
 * a unit, and then written digit by digit. Arguments are taken strictly in order without a bounds
 * check, which relies on the compile-time check of `CheckedFormat`.
 */
#include "core/base/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace korvo {
namespace {

constexpr int kLongestText = 255;
constexpr int kDefaultDecimals = 6;
constexpr int kSignificantDigits = 16;

/// Half a unit of the last of so many digits, for a value scaled to between 1 and 10.
constexpr std::array<double, kSignificantDigits + 1> kHalfUnit = {
    5e0,  5e-1,  5e-2,  5e-3,  5e-4,  5e-5,  5e-6,  5e-7, 5e-8,
    5e-9, 5e-10, 5e-11, 5e-12, 5e-13, 5e-14, 5e-15, 5e-16};

std::string integer_to_text(std::int64_t value, int base) {
  // The longest case is a sign and 22 octal digits, which fits.
  std::array<char, 24> digits{};
  return {digits.data(), std::to_chars(digits.begin(), digits.end(), value, base).ptr};
}

/// A negative value reads as the unsigned number of the conversion's width.
std::int64_t as_unsigned(std::int64_t value, const Conversion& conversion) {
  // -1 becomes 65535, or 4294967295 with the l flag.
  return value >= 0 ? value : value & (conversion.is_long ? 0xFFFFFFFF : 0xFFFF);
}

std::string text_of(const Conversion& conversion, const FormatArgument& value) {
  switch (conversion.letter) {
    case 'd': return integer_to_text(value.integer, 10);
    case 'u': return integer_to_text(as_unsigned(value.integer, conversion), 10);
    case 'o': return integer_to_text(as_unsigned(value.integer, conversion), 8);
    case 'x': return integer_to_text(as_unsigned(value.integer, conversion), 16);
    // A NUL character gives an empty text, so that no NUL gets into the output.
    case 'c': return repeat_char(static_cast<char>(value.integer), value.integer != 0 ? 1 : 0);
    case 's': return std::string(value.text);
    case 'r':
    // The width is the length of the run, which leaves `append_field` nothing to pad.
    case 'R': return repeat_char(static_cast<char>(value.integer), conversion.width);
    default:
      return double_to_text(value.real,
                            conversion.precision < 0 ? kDefaultDecimals : conversion.precision,
                            conversion.letter);
  }
}

void append_field(std::string& output, const Conversion& conversion, std::string_view text) {
  // The cut applies to integers too: 123 under "%.2d" gives 12.
  if (!conversion.is_one_of("efgrR"))
    text = text.substr(0, conversion.precision < 0 ? kLongestText : conversion.precision);
  const auto padding = std::max<std::ptrdiff_t>(conversion.width - std::ssize(text), 0);
  if (!conversion.left_aligned) output.append(padding, conversion.zero_padded ? '0' : ' ');
  output += text;
  if (conversion.left_aligned) output.append(padding, ' ');
}

/// Brings `value` to between 1 and 10 and returns the power of ten that this took out of it.
int take_exponent(double& value) {
  // Zero passes both loops and keeps exponent 0. Infinity would never leave the second one, so the
  // caller must deal with it first.
  int exponent = 0;
  for (; value > 0.0 && value < 1.0; --exponent) value *= 10.0;
  for (; value >= 10.0; ++exponent) value /= 10.0;
  return exponent;
}

std::string digits_of(double scaled, int count) {
  std::string digits = repeat_char('0', count);
  for (int i = 0; i < std::min(count, kSignificantDigits); ++i) {
    // The cap keeps a rounding error in `scaled` from producing a 10, which is no single digit.
    const int digit = std::min(static_cast<int>(scaled), 9);
    digits[i] = static_cast<char>('0' + digit);
    scaled = (scaled - digit) * 10.0;
  }
  return digits;
}

std::string with_point_after(std::string digits, int whole) {
  if (whole < std::ssize(digits)) digits.insert(whole, 1, '.');
  return digits;
}

}  // namespace

std::string format_output(std::string_view checked_format, std::span<const FormatArgument> values) {
  auto next = values.begin();
  const auto resolve = [&](int& number) {
    // The clamp also keeps a negative precision argument from being taken for an absent one.
    if (number == Conversion::kFromArgument)
      number = static_cast<int>(std::max<std::int64_t>(next++->integer, 0));
  };

  std::string output;
  for (std::string_view rest = checked_format;;) {
    const std::size_t percent = rest.find('%');
    output += rest.substr(0, percent);
    if (percent == std::string_view::npos) return output;
    rest.remove_prefix(percent + 1);

    Conversion conversion = Conversion::parse(rest);
    if (conversion.letter == '\0') return output;
    resolve(conversion.width);
    resolve(conversion.precision);
    // Any other letter stands for itself and takes no argument, which is how "%%" writes a percent
    // sign.
    append_field(output, conversion,
                 conversion.is_one_of("duoxcsefgrR") ? text_of(conversion, *next++)
                                                     : repeat_char(conversion.letter, 1));
  }
}

std::string double_to_text(double value, int precision, char style) {
  if (std::isnan(value)) return "nan";
  if (value < 0.0) return "-" + double_to_text(-value, precision, style);
  if (std::isinf(value)) return "inf";

  int exponent = take_exponent(value);
  // The number of significant digits to write. 1234.5 under "%.2f" has exponent 3 and so 6 digits,
  // 123450, shown as 1234.50.
  int count = style == 'e' ? precision + 1 : style == 'f' ? exponent + precision + 1 : precision;
  if (style == 'g' && (exponent < -4 || exponent > precision)) style = 'e';

  // A negative count means that the value is below half of the last decimal shown, so nothing is
  // added.
  if (count >= 0) value += kHalfUnit[std::min(count, kSignificantDigits)];
  // Rounding carried into a new digit: 9.996 with 2 decimals becomes 10.00, which needs 4 digits
  // instead of 3.
  if (value >= 10.0) {
    value = 1.0;
    ++exponent;
    if (style != 'e') ++count;
  }

  if (style == 'e') {
    return with_point_after(digits_of(value, std::max(count, 1)), 1) +
           format_to_buffer("e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  }
  if (exponent >= 0) {
    // A g with fewer significant digits than the number has whole ones writes zeros for the rest.
    std::string digits = digits_of(value, count);
    // 150 under "%.2g" has the digits 15 and is filled up to 150.
    if (std::ssize(digits) < exponent + 1) digits.resize(exponent + 1, '0');
    return with_point_after(std::move(digits), exponent + 1);
  }
  // With 1 decimal, 0.04 has count 0 and gives 0.0, while 0.06 is carried to count 1 and gives
  // 0.1.
  return "0." + repeat_char('0', count > 0 ? -exponent - 1 : precision) + digits_of(value, count);
}

}  // namespace korvo
