/*
 * Holds a section as a list of items sorted by line and column, and converts between that list and
 * whole lines of 240 characters. Text is gathered into a LineBuffer and cut into items of up to
 * six characters again, while fields stay items of their own. The binary searches rely on the
 * sorting, so code that changes a line or column directly has to restore it.
 */
#include "formedit/section/items.h"

#include "core/base/text.h"

namespace korvo {
namespace {

bool passes_right_edge(const LayoutItem& item) { return item.last_shown_column() > kLayoutExtent; }

std::string nines(int count) { return repeat_char('9', count); }

// With width 8, two places and a sign column, 7 columns are left for the digits and the point:
// 9999.99-
std::string number_placeholder(const LayoutField& field, bool has_point) {
  const int places = field.places();
  const std::string sign = field.has_sign_column() ? "-" : "";
  const int digits = field.width - static_cast<int>(sign.size());
  if (places == 0) return nines(digits) + sign;
  if (has_point) return nines(digits - places - 1) + '.' + nines(places) + sign;
  return nines(field.has_sign_column() ? field.width - places : field.width) + sign;
}

}  // namespace

LayoutItem LayoutItem::of_text(LayoutPlace place, std::string_view text) {
  LayoutItem item{static_cast<uint8_t>(place.line), static_cast<uint8_t>(place.column)};
  item.width = text.copy(item.data.data(), kLongestText);
  return item;
}

LayoutItem LayoutItem::of_field(LayoutPlace place, int width, FieldReference field) {
  // Capped before the cast, as a width of 300 would become 44 in a byte.
  return {static_cast<uint8_t>(place.line), static_cast<uint8_t>(place.column),
          static_cast<uint8_t>(std::min(width, kLayoutExtent)), LayoutKind::field,
          std::bit_cast<Data>(field)};
}

void insert_in_order(Items& items, const LayoutItem& item) {
  items.insert(std::ranges::upper_bound(items, item.place(), {}, &LayoutItem::place), item);
}

// The view points into the items and goes stale when one is inserted or removed. For a line
// without items it is empty but still marks where they belong, which set_line_text() uses.
ItemView items_of_line(ItemView items, int line) {
  return {std::ranges::lower_bound(items, line, {}, &LayoutItem::line),
          std::ranges::upper_bound(items, line, {}, &LayoutItem::line)};
}

int rightmost_column(ItemView items) {
  int rightmost = 0;
  for (const LayoutItem& item : items) rightmost = std::max(rightmost, item.last_column());
  return rightmost;
}

void LineBuffer::put(int column, std::string_view text) {
  // At column 238 three characters fit. A field can lie as far out as 255 until it is normalized,
  // and is then ignored here.
  if (column >= 1 && column <= kLayoutExtent)
    text.copy(&columns_[column - 1], kLayoutExtent + 1 - column);
}

void LineBuffer::insert(int column, std::string_view text) {
  columns_.insert(column - 1, text).resize(kLayoutExtent);
}

void LineBuffer::erase(int column, int count) {
  columns_.erase(column - 1, count).resize(kLayoutExtent, ' ');
}

// With length 6, "ABC DEFGH" gives "ABC DE" at column 1 and "FGH" at column 7: blanks inside a
// piece stay, and the search goes on a full length further. The pieces look into this buffer,
// which must outlive them.
std::vector<LineBuffer::Piece> LineBuffer::pieces(size_t length) const {
  std::vector<Piece> pieces;
  for (size_t start = columns_.find_first_not_of(' '); start != std::string::npos;
       start = columns_.find_first_not_of(' ', start + length)) {
    pieces.push_back({static_cast<int>(start) + 1, trim_right(view().substr(start, length))});
  }
  return pieces;
}

LineBuffer gather_text(ItemView items, int line) {
  LineBuffer text;
  for (const LayoutItem& item : items_of_line(items, line)) {
    if (!item.is_field()) text.put(item.column, item.text());
  }
  return text;
}

void set_line_text(Items& items, int line, const LineBuffer& text) {
  const ItemView old = items_of_line(items, line);
  const auto first = items.begin() + (old.data() - items.data());
  const auto end = first + std::ssize(old);
  items.erase(std::remove_if(first, end, [](const auto& item) { return !item.is_field(); }), end);

  LineBuffer printable;
  // Blanked before the cutting, so that no piece starts or ends with an unprintable character.
  printable.put(1, blank_unprintable(text.view()));
  for (const auto& piece : printable.pieces(LayoutItem::kLongestText))
    insert_in_order(items, LayoutItem::of_text({line, piece.column}, piece.text));
}

bool normalize(Items& items) {
  for (int line = 1; line <= last_line(items); ++line)
    set_line_text(items, line, gather_text(items, line));

  for (;;) {
    // The loop ends because a field moved to column 1 no longer overhangs: of_field() caps the
    // width at 240.
    const auto overhanging = std::ranges::find_if(items, passes_right_edge);
    if (overhanging == items.end()) return true;
    if (last_line(items) >= kLayoutExtent) return false;
    LayoutItem field = *overhanging;
    field.line = last_line(items) + 1;
    field.column = 1;
    items.erase(overhanging);
    // The new line is the last one, so appending keeps the order.
    items.push_back(field);
  }
}

std::string placeholder(const LayoutItem& field) {
  constexpr std::string_view kDate = "MM/DD/YY";
  const LayoutField value{.width = field.width, .decimals = field.field().decimals};
  // One column, as last_shown_column() counts it.
  if (field.width == 0) return "*";
  switch (field.field().type) {
    case 'C':
    case 'T': return repeat_char('X', field.width);
    case 'D':
    case 'F': return number_placeholder(value, true);
    case 'I':
    case 'L':
    case 'Y': return number_placeholder(value, false);
    case 'J': return std::string(kDate.substr(0, field.width));
    default: return {};
  }
}

std::string compose_layout_line(ItemView items, int line) {
  LineBuffer buffer;
  for (const LayoutItem& item : items_of_line(items, line))
    buffer.put(item.column, item.is_field() ? placeholder(item) : std::string(item.text()));
  return std::string(buffer.view());
}

}  // namespace korvo
