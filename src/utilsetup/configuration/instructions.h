// The instructions that the definition programs show before they ask for bytes or keys.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace korvo {

using Instructions = std::vector<std::string_view>;

/// The three forms of a byte, with examples. `opening` begins the first sentence.
Instructions byte_forms(std::string_view opening);

/// The rows of the box, each with its indent.
std::vector<std::string> instruction_box(std::span<const std::string_view> lines, int width = 60);

/// One below the other.
void print_lines(int row, const Instructions& lines, int col = 0);

}  // namespace korvo
