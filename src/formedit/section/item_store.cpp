/*
 * Keeps a section's items in heap blocks of one fixed size, and turns them into a vector and back.
 * Growing comes before any write, so a failed assign() can give back the new blocks and leave the
 * old contents as they were.
 */
#include "formedit/section/item_store.h"

#include <fstream>

#include "core/base/format.h"
#include "core/file_names.h"

namespace korvo {
namespace {

/// Decides how many items a section can have: some 1,900.
constexpr size_t kItemBlockSize = 22;
static_assert(sizeof(LayoutItem) <= kItemBlockSize);

/// Help and message windows come from the same heap, and end the process when it is full.
constexpr size_t kRoomForWindows = 7000;

void trace(std::string_view file, const HeapBlock& block) {
  if (!debug_mode()) return;
  const Byte* data = block.bytes().data();
  std::ofstream(std::string(file), std::ios::app)
      << format_to_buffer("ptr:%08lx: size=%04d\n", heap_offset(data), heap_block_size(data));
}

HeapBlock allocate_traced(size_t size) {
  HeapBlock block = HeapBlock::try_allocate(size);
  if (block) trace(kAllocationTraceName, block);
  return block;
}

void free_traced(HeapBlock& block) {
  // Noted first, as the address and size can be read only while the block is held.
  trace(kReleaseTraceName, block);
  block = {};
}

}  // namespace

bool& debug_mode() {
  static bool tracing = false;
  return tracing;
}

Items ItemStore::items() const {
  Items items;
  for (const HeapBlock& block : blocks_) items.push_back(load<LayoutItem>(block.bytes()));
  return items;
}

Result ItemStore::assign(ItemView items) {
  if (const size_t before = blocks_.size(); items.size() > before && !grow_to(items.size())) {
    shrink_to(before);
    return Result::layout_too_large;
  }
  shrink_to(items.size());
  for (size_t index = 0; index < items.size(); ++index) store(items[index], blocks_[index].bytes());
  return Result::ok;
}

bool ItemStore::grow_to(size_t count) {
  while (blocks_.size() < count) {
    HeapBlock block = allocate_traced(kItemBlockSize);
    if (!block) return false;
    blocks_.push_back(std::move(block));
  }
  // Merely a probe: the block is not kept, and a false result counts as a full heap even though
  // all the items got their blocks.
  return static_cast<bool>(HeapBlock::try_allocate(kRoomForWindows));
}

void ItemStore::shrink_to(size_t count) {
  for (; blocks_.size() > count; blocks_.pop_back()) free_traced(blocks_.back());
}

}  // namespace korvo
