#pragma once

#include "core/process/heap.h"
#include "formedit/section/items.h"

namespace korvo {

/// While it is set, every block that an item takes or gives back is noted in a trace file. It lasts
/// as long as the process.
bool& debug_mode();

/// The items of the loaded section, each in a block of the own heap.
class ItemStore {
 public:
  ItemStore() = default;
  ItemStore(const ItemStore&) = delete;
  ItemStore& operator=(const ItemStore&) = delete;
  ~ItemStore() { shrink_to(0); }

  Items items() const;

  /// `layout_too_large`, with nothing changed, when the heap has no room for them.
  Result assign(ItemView items);

 private:
  bool grow_to(size_t count);
  void shrink_to(size_t count);

  std::vector<HeapBlock> blocks_;
};

}  // namespace korvo
