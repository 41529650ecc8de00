#include "formedit/section/block.h"

namespace korvo {
namespace {

/// Makes a text item that crosses the left side of `column` two, on each line of the area.
Items split_text_before(ItemView items, const Rectangle& area, int column) {
  Items split;
  for (const LayoutItem& item : items) {
    if (item.is_field() || item.line < area.top || item.line > area.bottom ||
        column <= item.column || column > item.last_column()) {
      insert_in_order(split, item);
      continue;
    }
    const size_t kept = column - item.column;
    insert_in_order(split, LayoutItem::of_text(item.place(), item.text().substr(0, kept)));
    insert_in_order(split, LayoutItem::of_text({item.line, column}, item.text().substr(kept)));
  }
  return split;
}

bool is_vacant(ItemView items, const Rectangle& area) {
  return area.bottom <= kLayoutExtent && area.right <= kLayoutExtent &&
         std::ranges::none_of(items, [&](const LayoutItem& item) {
           return item.line >= area.top && item.line <= area.bottom && item.column <= area.right &&
                  item.last_shown_column() >= area.left;
         });
}

/// From the corner on, as wide as the taken items and one column more. Where blanks lead the block
/// its items land further right than that, and the area reaches as far as they do.
Rectangle area_needed(const Block& block, LayoutPlace corner) {
  const int leftmost = std::ranges::min(block.taken, {}, &LayoutItem::column).column;
  const int extent = rightmost_column(block.taken) + 1 - leftmost;
  const int reach =
      std::ranges::max(block.taken, {}, &LayoutItem::last_shown_column).last_shown_column() -
      block.area.left;
  return {corner.line, corner.column, corner.line + block.area.bottom - block.area.top,
          corner.column + std::max(extent, reach)};
}

}  // namespace

Rectangle Rectangle::between(LayoutPlace a, LayoutPlace b) {
  return {std::min(a.line, b.line), std::min(a.column, b.column), std::max(a.line, b.line),
          std::max(a.column, b.column)};
}

Block take_block(ItemView items, Rectangle area, BlockMode mode) {
  Block block{area};
  for (const LayoutItem& item :
       split_text_before(split_text_before(items, area, area.left), area, area.right + 1)) {
    const bool inside = item.line >= area.top && item.line <= area.bottom &&
                        item.column >= area.left && item.column <= area.right;
    if (inside) block.taken.push_back(item);
    if (!inside || mode == BlockMode::copy) block.rest.push_back(item);
  }
  return block;
}

Result place_block(const Block& block, LayoutPlace corner, Items& items) {
  if (block.taken.empty()) return Result::ok;
  if (!is_vacant(block.rest, area_needed(block, corner))) return Result::block_does_not_fit;
  items = block.rest;
  for (LayoutItem item : block.taken) {
    item.line += corner.line - block.area.top;
    item.column += corner.column - block.area.left;
    insert_in_order(items, item);
  }
  return Result::ok;
}

}  // namespace korvo
