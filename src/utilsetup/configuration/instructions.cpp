/*
 * Builds the instruction text shown before bytes or keys are asked for, frames such lines in a box
 * of asterisks, and prints lines at a given place on the screen.
 */
#include "utilsetup/configuration/instructions.h"

#include "terminal/screen/output.h"

namespace korvo {

Instructions byte_forms(std::string_view opening) {
  return {"",
          opening,
          "entered as single ASCII characters, hexadecimal numbers",
          "(base 16), or decimal numbers (base 10).",
          "",
          "ASCII characters must be preceded by a ',' (comma),",
          "hexadecimal values by a '$' (dollar-sign). Decimal",
          "numbers do not require a prefix.",
          "",
          "Examples:",
          "          ,k     enters a lowercase ASCII 'k'.",
          "",
          "          $A9    enters a hexadecimal A9 (decimal 169)",
          "",
          "          123    enters a decimal 123.",
          ""};
}

std::vector<std::string> instruction_box(std::span<const std::string_view> lines, int width) {
  // Two characters on each side, "* " and " *". At the default width of 60 that leaves 56 for the
  // text.
  constexpr int kBorders = 4;
  const std::string edge = format_to_buffer("   %*r", width, '*');
  std::vector<std::string> rows{edge};
  // Shorter lines are padded on the right, so that the closing borders stand in one column.
  for (const std::string_view line : lines)
    rows.push_back(format_to_buffer("   * %-*s *", width - kBorders, line));
  rows.push_back(edge);
  return rows;
}

// The row advances with each line, so n lines take the rows from `row` to `row + n - 1`.
void print_lines(int row, const Instructions& lines, int col) {
  for (const std::string_view line : lines) print_text_at(row++, col, Attr::normal, line);
}

}  // namespace korvo
