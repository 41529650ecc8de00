// Copying and moving a rectangle of the layout.
#pragma once

#include "core/base/result.h"
#include "formedit/section/items.h"

namespace korvo {

enum class BlockMode { copy, move };

/// With its edges.
struct Rectangle {
  static Rectangle between(LayoutPlace a, LayoutPlace b);

  int top;
  int left;
  int bottom;
  int right;
};

struct Block {
  Rectangle area;
  Items taken{};  ///< The text inside the area, and the fields that start in it.
  Items rest{};   ///< The section meanwhile: without them, if they are being moved.
};

Block take_block(ItemView items, Rectangle area, BlockMode mode);

/// The section's items with the block's upper left corner at `corner`, or `block_does_not_fit`.
Result place_block(const Block& block, LayoutPlace corner, Items& items);

}  // namespace korvo
