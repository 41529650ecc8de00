// Amounts: rounded by decimal digits, shown with a trailing sign column, and read back from
// entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/result.h"

namespace korvo {

/// The letters are stored in print layouts, where any other letter cuts.
enum class Rounding : char { cut = 0, half_up = 'N', up = 'U' };

enum class SignColumn { trailing, none };

/// To 0 to 6 decimals, away from zero. Infinities and NaNs stay as they are.
double round_amount(double value, int decimals, Rounding mode);

/// A number wider than its columns shows only its leading digits.
std::string format_long_with_sign(std::int32_t value, int width,
                                  SignColumn sign = SignColumn::trailing);

inline std::string format_int_with_sign(std::int16_t value, int width,
                                        SignColumn sign = SignColumn::trailing) {
  return format_long_with_sign(value, width, sign);
}

std::string format_double_with_sign(double value, int width, int decimals, Rounding mode,
                                    SignColumn sign = SignColumn::trailing);

// The sign may lead or trail, and an empty text is 0. A text that is not a number, or whose value
// does not fit, gives `not_a_number` and leaves `value` alone. Integers are cut toward zero.
Result parse_double_field(std::string_view text, double& value);
Result parse_long_field(std::string_view text, std::int32_t& value);
Result parse_int_field(std::string_view text, std::int16_t& value);

}  // namespace korvo
