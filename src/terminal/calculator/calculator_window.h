#pragma once

#include <optional>
#include <string>

namespace korvo {

/// The calculator in a pop-up window. Returns the number that the user sends, with four decimals.
std::optional<std::string> run_calculator();

}  // namespace korvo
