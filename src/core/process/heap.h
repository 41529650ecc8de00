// The own heap: one fixed arena, first fit, forgotten as a whole whenever a program leaves.
// Its blocks are not aligned, so they hold bytes and stored layouts only.
#pragma once

#include <memory>

#include "core/base/bytes.h"
#include "core/base/result.h"

namespace korvo {

/// Null when nothing fits.
Byte* heap_alloc(size_t size);

/// Ends the process when the block is free already.
void heap_free(Byte* block);

/// 0 for a free block.
size_t heap_block_size(const Byte* block);

/// The block's place in the arena.
size_t heap_offset(const Byte* block);

void heap_reset();

[[noreturn]] void report_out_of_memory(Location location, size_t size);

/// A destructor cannot end the process by throwing, so a failed free ends it at once. A block of
/// an arena that has been reset since is left alone: the reset took it back.
struct HeapBlockFree {
  uint32_t arena_resets = 0;  ///< Of the arena when the block was taken.
  void operator()(Byte* block) const noexcept;
};

/// Owns one zeroed block. It must not outlive its program.
class HeapBlock {
 public:
  HeapBlock() = default;

  /// Ends the process when there is no room.
  HeapBlock(size_t size, Location location);

  /// An empty handle when there is no room.
  static HeapBlock try_allocate(size_t size);

  explicit operator bool() const { return block_ != nullptr; }
  Bytes bytes() const { return {block_.get(), block_ ? size_ : 0}; }

  template <StoredLayout T>
  std::span<T> as_array() const {
    return {reinterpret_cast<T*>(block_.get()), bytes().size() / sizeof(T)};
  }

 private:
  std::unique_ptr<Byte, HeapBlockFree> block_;
  size_t size_ = 0;
};

}  // namespace korvo
