/*
 * Hands out blocks from one fixed array. A header before each block holds the offset of the next
 * header, which makes a chain from offset 0 to an end mark. Allocation walks the chain and splits
 * the first free block that is large enough; freeing marks the block and joins free neighbours. A
 * reset gives up all blocks at once, and its counter tells a `HeapBlock` from before that it has
 * nothing left to free.
 */
#include "core/process/heap.h"

#include "core/base/format.h"
#include "core/process/leaving.h"
#include "core/process/reporting.h"
#include "core/process/state.h"

namespace korvo {
namespace {

/// Stands directly before each block's data.
struct BlockHeader {
  static constexpr int16_t kFree = 0;
  static constexpr int16_t kInUse = 1;
  static constexpr int16_t kEnd = -1;

  LittleEndian<uint32_t> next;  ///< The offset of the next header.
  LittleEndian<int16_t> use;
};

/// Sizes are multiples of a header's.
constexpr size_t kUnit = sizeof(BlockHeader);
constexpr uint32_t kArenaSize = 64506;
static_assert(kUnit == 6 && kArenaSize % kUnit == 0);

struct HeapArena {
  // The extra unit holds the end mark, at offset 64506, just behind the usable bytes.
  std::array<BlockHeader, kArenaSize / kUnit + 1> units;
  bool is_set_up = false;
  uint32_t resets = 0;
} arena;

BlockHeader& header_at(size_t offset) { return arena.units[offset / kUnit]; }
Byte* arena_start() { return bytes_of(arena.units).data(); }

void set_up_arena() {
  header_at(0) = {kArenaSize, BlockHeader::kFree};
  header_at(kArenaSize) = {0, BlockHeader::kEnd};
  arena.is_set_up = true;
}

/// A block is taken only when a header and one more unit can be split off behind the request.
Byte* take_first_fit(size_t size) {
  for (size_t offset = 0; offset != kArenaSize; offset = header_at(offset).next) {
    BlockHeader& block = header_at(offset);
    // A request for 10 bytes arrives as 12 and needs a block that spans more than 24, its header
    // included. In a fresh arena its data begins at offset 6, and the header of the free rest
    // stands at 18.
    if (block.use != BlockHeader::kFree || block.next - offset <= size + 2 * kUnit) continue;
    const auto rest = static_cast<uint32_t>(offset + kUnit + size);
    // The new header takes over `block.next`, so it must be written before the next line replaces
    // that.
    header_at(rest) = {block.next, BlockHeader::kFree};
    block = {rest, BlockHeader::kInUse};
    return arena_start() + offset + kUnit;
  }
  return nullptr;
}

void heap_merge_free() {
  for (size_t offset = 0; offset != kArenaSize; offset = header_at(offset).next) {
    BlockHeader& block = header_at(offset);
    // The end mark does not count as free, so it stops the merging.
    while (block.use == BlockHeader::kFree && header_at(block.next).use == BlockHeader::kFree)
      block.next = header_at(block.next).next;
  }
}

/// Fails, and says so, when the block is free already.
bool release_block(Byte* block) {
  // The header is found by position alone, so `block` must be exactly what `heap_alloc` returned.
  BlockHeader& header = header_at(heap_offset(block) - kUnit);
  if (header.use != BlockHeader::kInUse) {
    reporter().print_text(format_to_buffer("\nAllocation Error. %04x\n", heap_offset(block)));
    return false;
  }
  header.use = BlockHeader::kFree;
  heap_merge_free();
  return true;
}

}  // namespace

// A size of 0 still takes a header and gives a pointer that is not null, with no bytes to use. The
// limit is checked before rounding, so a huge size cannot wrap round to a small one.
Byte* heap_alloc(size_t size) {
  if (!arena.is_set_up) set_up_arena();
  // Every free merges, so a search that fails would fail again after merging.
  return size <= kArenaSize ? take_first_fit((size + kUnit - 1) / kUnit * kUnit) : nullptr;
}

void heap_free(Byte* block) {
  if (!release_block(block)) exit_program();
}

size_t heap_block_size(const Byte* block) {
  const BlockHeader& header = header_at(heap_offset(block) - kUnit);
  return header.use == BlockHeader::kInUse ? header.next - heap_offset(block) : 0;
}

size_t heap_offset(const Byte* block) { return block - arena_start(); }

void heap_reset() {
  // The old headers stay in place until the next `heap_alloc` lays out the arena again.
  arena.is_set_up = false;
  ++arena.resets;
}

void report_out_of_memory(Location location, size_t size) {
  reporter().show_last_words(format_to_buffer(
      "\a%4s%02d:%5s:%d/26R Out Of Memory. Size Needed - %d", identity().application,
      common().program_number, identity().version, location, size));
  exit_program();
}

HeapBlock::HeapBlock(size_t size, Location location) : HeapBlock(try_allocate(size)) {
  if (!block_) report_out_of_memory(location, size);
}

HeapBlock HeapBlock::try_allocate(size_t size) {
  HeapBlock block;
  block.block_ = std::unique_ptr<Byte, HeapBlockFree>(heap_alloc(size), {arena.resets});
  block.size_ = size;
  fill_bytes(block.bytes(), 0);
  return block;
}

void HeapBlockFree::operator()(Byte* block) const noexcept {
  if (arena_resets == arena.resets && !release_block(block)) exit_program_at_once();
}

}  // namespace korvo
