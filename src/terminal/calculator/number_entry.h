// The number on the calculator's display, as it is typed and as it is shown.
#pragma once

#include <string>

namespace korvo {

inline constexpr int kCalculatorDecimals = 4;
inline constexpr int kDisplayWidth = 17;

bool fits_display(double value);

/// Right-aligned in `kDisplayWidth` columns, with commas between the thousands.
std::string display_text(double value);

struct NumberEntry {
  double value = 0;
  int decimal_position = 0;  ///< 0 before the point; then 1 plus the number of decimals typed.

  // False when there is no place for it. An integer digit too many is ignored.
  [[nodiscard]] bool type_digit(int digit);
  [[nodiscard]] bool type_point();

  void erase_last();
};

}  // namespace korvo
