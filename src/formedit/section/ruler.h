#pragma once

#include <string>
#include <vector>

namespace korvo {

/// The column numbers above a printed section, written downwards: hundreds, tens and units. A line
/// without any digit is left out.
std::vector<std::string> ruler_lines(int width);

}  // namespace korvo
