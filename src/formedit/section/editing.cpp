/*
 * Changes a draft's lines and characters, and works out the room for each change. Text is gathered
 * from a line without its fields, altered as 240 plain columns and cut into items again, while the
 * fields move separately. The changing functions do not check a text or count against the room, so
 * the caller has to.
 */
#include "formedit/section/editing.h"

#include <limits>

namespace korvo {
namespace {

constexpr char kDateType = 'J';
constexpr int kWidestDate = 8;

int columns_to_edge(int column) { return kLayoutExtent + 1 - column; }

// A field that starts right at the cursor gives 0. One that starts before the cursor is passed
// over, even if it reaches across it.
int columns_to_next_field(ItemView items, LayoutPlace cursor) {
  for (const LayoutItem& item : items_of_line(items, cursor.line)) {
    if (item.is_field() && item.column >= cursor.column) return item.column - cursor.column;
  }
  return columns_to_edge(cursor.column);
}

void shift_lines(Draft& draft, int first_line, int step) {
  for (LayoutItem& item : draft.items) {
    if (item.line >= first_line) item.line += step;
  }
  if (draft.length >= first_line) draft.length += step;
}

/// Gives the line its new text, and moves the fields from `from` on along with it.
void shift_rest_of_line(Items& items, LayoutPlace from, int step, const LineBuffer& text) {
  // Columns are stored in a byte, where 240 + 63 would wrap round to 47. Held at 255, the field
  // still counts as past the edge, and normalize() can give it a new line.
  constexpr int kFarthest = std::numeric_limits<uint8_t>::max();
  for (LayoutItem& item : items) {
    if (item.is_field() && item.line == from.line && item.column >= from.column)
      item.column = std::min(item.column + step, kFarthest);
  }
  // Moved fields may have passed text items, and set_line_text() needs the order for its searches.
  std::ranges::stable_sort(items, {}, &LayoutItem::place);
  set_line_text(items, from.line, text);
}

void follow_last_line(Draft& draft, int last_line_before) {
  // A length of 0 stays 0. Otherwise, text that moves the last line from 10 to 12 turns a length
  // of 15 into 17.
  if (draft.length != 0) draft.length += last_line(draft.items) - last_line_before;
}

}  // namespace

Result insert_line(Draft& draft, int line) {
  if (last_line(draft.items) >= kLayoutExtent) return Result::no_room_to_insert;
  shift_lines(draft, line, +1);
  return Result::ok;
}

Result delete_line(Draft& draft, int line) {
  if (std::ranges::any_of(items_of_line(draft.items, line), &LayoutItem::is_field))
    return Result::line_holds_field;
  // Has to precede the shift, which would otherwise carry the line's own text into the line above.
  set_line_text(draft.items, line, {});
  shift_lines(draft, line, -1);
  return Result::ok;
}

int room_to_insert(ItemView items, LayoutPlace cursor) {
  const ItemView line = items_of_line(items, cursor.line);
  // If the last item ends at column 230, 10 columns are unused, so a cursor at column 20 has room
  // for 10 characters.
  const int unused = kLayoutExtent - (line.empty() ? 0 : line.back().last_column());
  return std::min({unused, columns_to_edge(cursor.column), kLongestTextEntry});
}

void insert_text(Draft& draft, LayoutPlace cursor, std::string_view text) {
  const int last_line_before = last_line(draft.items);
  LineBuffer line = gather_text(draft.items, cursor.line);
  line.insert(cursor.column, text);
  shift_rest_of_line(draft.items, cursor, static_cast<int>(text.size()), line);
  follow_last_line(draft, last_line_before);
}

std::string text_to_alter(ItemView items, LayoutPlace cursor) {
  const int room = std::min(columns_to_next_field(items, cursor), kLongestTextEntry);
  return std::string(gather_text(items, cursor.line).view().substr(cursor.column - 1, room));
}

void overwrite_text(Draft& draft, LayoutPlace cursor, std::string_view text) {
  const int last_line_before = last_line(draft.items);
  LineBuffer line = gather_text(draft.items, cursor.line);
  line.put(cursor.column, text);
  set_line_text(draft.items, cursor.line, line);
  follow_last_line(draft, last_line_before);
}

int room_to_delete(ItemView items, LayoutPlace cursor) {
  // Stopping at the next field keeps the fields that are pulled along from landing left of the
  // cursor.
  return items_of_line(items, cursor.line).empty() ? 0 : columns_to_next_field(items, cursor);
}

void delete_characters(Draft& draft, LayoutPlace cursor, int count) {
  LineBuffer line = gather_text(draft.items, cursor.line);
  line.erase(cursor.column, count);
  shift_rest_of_line(draft.items, cursor, -count, line);
}

LayoutItem* field_at(Items& items, LayoutPlace cursor) {
  const auto field = std::ranges::find_if(
      items, [&](const LayoutItem& item) { return item.is_field() && item.place() == cursor; });
  return field == items.end() ? nullptr : &*field;
}

int room_to_widen(ItemView items, const LayoutItem& field) {
  const ItemView line = items_of_line(items, field.line);
  // The line is a view into the same storage as the items, so the field must be an element of them
  // and not a copy.
  const size_t next = &field - line.data() + 1;
  return next < line.size() ? line[next].column - field.column : columns_to_edge(field.column);
}

bool is_valid_width(ItemView items, const LayoutItem& field, int width) {
  return width >= 0 && width <= room_to_widen(items, field) &&
         (field.field().type != kDateType || width <= kWidestDate);
}

}  // namespace korvo
