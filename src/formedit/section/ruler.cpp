/*
 * Builds the ruler three characters per column, handing one to each of three lines.
 */
#include "formedit/section/ruler.h"

#include "core/base/format.h"

namespace korvo {

std::vector<std::string> ruler_lines(int width) {
  constexpr int kNumberedEvery = 5;
  std::vector<std::string> lines(3);
  for (int column = 1; column <= width; ++column) {
    const bool numbered = column == 1 || column == width || column % kNumberedEvery == 0;
    const std::string mark = numbered ? format_to_buffer("%3d", column) : "  .";
    // Column 125 gives 1, 2 and 5, an unnumbered one a dot at the bottom.
    for (size_t line = 0; line < lines.size(); ++line) lines[line] += mark[line];
  }
  std::erase_if(lines, is_blank);
  return lines;
}

}  // namespace korvo
