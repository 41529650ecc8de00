#pragma once

#include <initializer_list>

#include "core/keys/node.h"
#include "core/records/locks.h"

namespace korvo {

/// A key part, locked for the length of one operation. No node outlives it.
class KeyTree {
 public:
  KeyTree(Slot slot, Location location) : slot_(slot), location_(location) {}

  /// Takes the lock and reads the header. Nothing else may follow a failure.
  Result open();

  size_t key_length() const { return header_.key_length; }
  bool is_marked_damaged() const { return header_.state == KeyState::damaged; }

  Result insert(ByteView key);
  Result remove(ByteView key);
  Result find_first(ByteView fields, int32_t& record);

  /// Writes the header back, marked damaged when `result` leaves the tree in doubt.
  Result finish_index_update(Result result);

 private:
  /// A node on the way from the root, and the child by which the way goes on.
  struct PathStep {
    KeyNode node;
    int position = 0;
  };

  enum class Side { left, right };
  enum class EqualKeys { go_left, go_right };

  int leaf_level() const { return header_.height - 1; }
  bool has_sibling(int level, Side side) const;

  Result descend(ByteView key, EqualKeys equal_keys);
  Result read_node(int32_t number, int level, KeyNode& node) const;
  Result read_sibling(int level, Side side);
  Result write_nodes(std::initializer_list<const KeyNode*> nodes) const;
  Result allocate_node(KeyNode& node, int32_t first_child);
  Result free_node(KeyNode& node);
  Result find_free_index_node(int32_t& number) const;

  // Each moves one entry between neighbours, through the key that separates them in `parent`.
  static void rotate_left(KeyNode& parent, int separator, KeyNode& left, KeyNode& right);
  static void rotate_right(KeyNode& parent, int separator, KeyNode& left, KeyNode& right);

  Result pass_to_sibling(int level, bool& passed);
  Result split(int level);
  Result grow_root(ByteView key, int32_t right_child);

  Result settle_after_removal();
  Result refill(int level, bool& merged);
  Result merge(KeyNode& parent, int separator, KeyNode& left, KeyNode& right);

  Slot slot_;
  Location location_;
  RecordLock lock_;
  KeyFileHeader header_;
  KeyFileHeader header_as_read_;
  HeapBlock buffers_;
  std::array<PathStep, kMaxTreeHeight> path_;  ///< From the root, at level 0.
  KeyNode left_;
  KeyNode right_;
};

}  // namespace korvo
