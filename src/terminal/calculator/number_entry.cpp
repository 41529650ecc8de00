#include "terminal/calculator/number_entry.h"

#include <array>
#include <cmath>

#include "core/base/format.h"
#include "core/base/numbers.h"

namespace korvo {
namespace {

constexpr double kHighest = 999999999.9999;
constexpr double kLowest = -999999999.999;

// Digits are typed and erased in whole ten-thousandths, so that no binary fraction creeps in.
constexpr std::array<std::int64_t, kCalculatorDecimals + 1> kPlaceValues{10000, 1000, 100, 10, 1};
constexpr std::int64_t kOne = kPlaceValues[0];

std::int64_t magnitude_of(double value) { return std::llround(std::abs(value) * kOne); }

double with_sign_of(double value, std::int64_t magnitude) {
  return static_cast<double>(value < 0 ? -magnitude : magnitude) / kOne;
}

}  // namespace

bool fits_display(double value) { return value >= kLowest && value <= kHighest; }

std::string display_text(double value) {
  constexpr int kDigitColumns = 15;
  constexpr int kGroup = 3;
  std::string text(trim(format_double_with_sign(std::abs(value), kDigitColumns, kCalculatorDecimals,
                                                Rounding::half_up, SignColumn::none)));
  for (int comma = static_cast<int>(text.find('.')) - kGroup; comma > 0; comma -= kGroup)
    text.insert(comma, 1, ',');
  return format_to_buffer("%*s", kDisplayWidth, value < 0 ? '-' + text : text);
}

bool NumberEntry::type_digit(int digit) {
  if (decimal_position > kCalculatorDecimals) return false;
  if (decimal_position > 0) {
    value = with_sign_of(value, magnitude_of(value) + digit * kPlaceValues[decimal_position++]);
  } else if (std::abs(value) * 10 <= kHighest) {
    value = with_sign_of(value, magnitude_of(value) * 10 + digit * kOne);
  }
  return true;
}

bool NumberEntry::type_point() {
  if (decimal_position > 0) return false;
  decimal_position = 1;
  return true;
}

void NumberEntry::erase_last() {
  const std::int64_t magnitude = magnitude_of(value);
  if (decimal_position > 1) {
    --decimal_position;
    value = with_sign_of(value, magnitude - magnitude % kPlaceValues[decimal_position - 1]);
  } else {
    decimal_position = 0;
    value = with_sign_of(value, magnitude / kOne / 10 * kOne);
  }
}

}  // namespace korvo
