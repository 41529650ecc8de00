/*
 * Draws and clears the rows that the format screens share: prompt, caption, descriptions, edge
 * columns and the area for sort output.
 */
#include "formedit/dialogue/screen.h"

namespace korvo {
namespace {

constexpr int kCaptionWidth = 20;
constexpr int kDescriptionColumn = 24;
// Matches "%16s/%-16s" in show_descriptions: 16 + 1 + 16.
constexpr int kDescriptionsWidth = 33;
constexpr int kLastColumn = kScreenColumns - 1;

}  // namespace

void clear_prompt_rows() {
  clear_line(kPromptRow);
  dismiss_message();
}

void clear_caption() { blank_at(kCaptionRow, kCaptionColumn, kCaptionWidth); }

void show_descriptions(std::string_view format, std::string_view section) {
  print_at(kCaptionRow, kDescriptionColumn, Attr::high, "%16s/%-16s", blank_unprintable(format),
           blank_unprintable(section));
}

void clear_descriptions() { blank_at(kCaptionRow, kDescriptionColumn, kDescriptionsWidth); }

void show_edge_columns(int left_column) {
  const std::string left = format_to_buffer("%3d", left_column);
  const std::string right = format_to_buffer("%3d", left_column + kLastColumn);
  // Drawn first because the third digit falls on this row: kLowerSelectionRow + 2 is 5, the ruler
  // row. A left_column of 1 becomes two blanks and a 1, and the 1 interrupts the rule.
  draw_rule(kRulerRow);
  for (size_t digit = 0; digit < left.size(); ++digit) {
    const int row = kLowerSelectionRow + static_cast<int>(digit);
    print_at(row, 0, Attr::normal, "%c", left[digit]);
    print_at(row, kLastColumn, Attr::normal, "%c", right[digit]);
  }
}

void make_way_for_sort(int row) {
  clear_lines(row, kLastWorkRow);
  clear_prompt_rows();
  move_cursor(row, 0);
}

}  // namespace korvo
