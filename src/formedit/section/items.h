// A section as the editor sees it: short pieces of text, and fields, on 240 lines of 240 columns.
#pragma once

#include <compare>
#include <string>
#include <vector>

#include "core/layouts/print_layout.h"

namespace korvo {

/// Both count from 1.
struct LayoutPlace {
  int line = 1;
  int column = 1;

  auto operator<=>(const LayoutPlace&) const = default;  // NOLINT(modernize-use-nullptr)
};

/// What a field item keeps of its record.
struct FieldReference {
  LittleEndian<int32_t> record = 0;
  char type = 0;
  uint8_t decimals = 0;
};

struct LayoutItem {
  static constexpr size_t kLongestText = 6;
  using Data = std::array<char, kLongestText>;

  static LayoutItem of_text(LayoutPlace place, std::string_view text);
  static LayoutItem of_field(LayoutPlace place, int width, FieldReference field);

  bool is_field() const { return kind == LayoutKind::field; }
  std::string_view text() const { return {data.data(), width}; }
  FieldReference field() const { return std::bit_cast<FieldReference>(data); }

  LayoutPlace place() const { return {line, column}; }
  int last_column() const { return column + width - 1; }

  /// A field without a width still takes one column on the screen.
  int last_shown_column() const { return std::max<int>(last_column(), column); }

  bool operator==(const LayoutItem&) const = default;

  uint8_t line = 0;
  uint8_t column = 0;
  uint8_t width = 0;
  LayoutKind kind = LayoutKind::text;
  Data data{};
};

/// In the order of their places.
using Items = std::vector<LayoutItem>;
using ItemView = std::span<const LayoutItem>;

/// Behind the items that have the same place.
void insert_in_order(Items& items, const LayoutItem& item);

ItemView items_of_line(ItemView items, int line);

/// 0 when there are no items.
inline int last_line(ItemView items) { return items.empty() ? 0 : items.back().line; }
int rightmost_column(ItemView items);

/// The 240 columns of one line. Whatever is put beyond them is dropped.
class LineBuffer {
 public:
  void put(int column, std::string_view text);
  void insert(int column, std::string_view text);
  void erase(int column, int count);

  std::string_view view() const { return columns_; }

  /// Each starts with the next non-blank, spans at most `length` columns and ends with a non-blank.
  struct Piece {
    int column;
    std::string_view text;
  };
  std::vector<Piece> pieces(size_t length) const;

 private:
  std::string columns_ = std::string(kLayoutExtent, ' ');
};

/// The line's text without its fields.
LineBuffer gather_text(ItemView items, int line);

/// Makes `text` the line's text, cut into items. What cannot be printed becomes a blank.
void set_line_text(Items& items, int line, const LineBuffer& text);

/// Cuts every line's text anew, and gives each field that passes column 240 a line of its own below
/// the others. False when no line was left for one, which then stays where it is.
bool normalize(Items& items);

/// What stands for a field's value on the screen.
std::string placeholder(const LayoutItem& field);

/// The line's text and placeholders, 240 columns.
std::string compose_layout_line(ItemView items, int line);

}  // namespace korvo
