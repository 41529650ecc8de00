/*
 * Blanks an area of the screen or shows one field's value on it, working from the items that the
 * application supplied.
 */
#include "terminal/report/layout/screen_items.h"

#include "terminal/report/layout/field_text.h"
#include "terminal/screen/output.h"

namespace korvo {

void blank_screen_item(int number) {
  const ReportItem* item = find_format_item(number, LayoutKind::header);
  if (!item) return;
  const auto area = item->body.as<ScreenArea>();
  // With column 10 and right edge 29 the width is 20, cut where the screen ends.
  const int width =
      std::min(std::abs(area.right - item->column) + 1, kScreenColumns - item->column);
  for (int row = item->line; row <= area.bottom && row < kScreenRows; ++row)
    blank_at(row, item->column, width);
}

Result show_field_value(const ReportItem& item, int row, int col) {
  const auto field = item.body.as<LayoutField>();
  if (field.screen_edit != 'D' && field.screen_edit != 'Z') return Result::ok;

  const Attr flags = upper_case_char(field.print_edit) == 'H' ? Attr::high : Attr::normal;
  // Blanking first removes a longer old value, and a field whose value cannot be found stays
  // blank.
  blank_at(row, col, field.width, flags);
  std::string text;
  const Result result = format_field_value(item, FieldUse::screen, {}, text);
  if (result == Result::ok) print_text_at(row, col, flags, text);
  return result;
}

}  // namespace korvo
