#pragma once

#include <optional>
#include <string>

namespace korvo {

/// The calculator in a pop-up window. Returns the number that the user sends, with four decimals
/// or as many as fit in `length` characters. A number whose whole part does not fit is not sent:
/// cut, it would be another number.
std::optional<std::string> run_calculator(int length);

}  // namespace korvo
