// A key goes into its leaf. A node that overflows passes an entry to a sibling that has room, and
// only otherwise splits.
#include "core/keys/tree.h"

namespace korvo {

// Works upwards from the leaf for as long as nodes overflow. Equal keys are not refused here.
Result KeyTree::insert(ByteView key) {
  if (auto result = descend(key, EqualKeys::go_left); result != Result::ok) return result;
  if (header_.height == 0) return grow_root(key, 0);

  // The node may hold one entry too many in memory, but is not written until it has been relieved.
  path_[leaf_level()].node.insert(path_[leaf_level()].position, key, 0);
  for (int level = leaf_level(); level >= 0; --level) {
    const KeyNode& node = path_[level].node;
    // Nodes further up have not changed, so this is the last write.
    if (node.count() <= kMaxNodeEntries) return write_nodes({&node});

    bool passed = false;
    if (auto result = pass_to_sibling(level, passed); result != Result::ok || passed) return result;
    if (auto result = split(level); result != Result::ok) return result;
  }
  // Reached once the root itself was split; `grow_root` has then written the new one.
  return Result::ok;
}

Result KeyTree::pass_to_sibling(int level, bool& passed) {
  KeyNode& node = path_[level].node;
  for (const Side side : {Side::left, Side::right}) {
    if (!has_sibling(level, side)) continue;
    if (auto result = read_sibling(level, side); result != Result::ok) return result;
    KeyNode& sibling = side == Side::left ? left_ : right_;
    if (sibling.count() == kMaxNodeEntries) continue;

    // Child `position` lies between keys `position - 1` and `position`, which are the separators
    // to its left and right sibling.
    auto& [parent, position] = path_[level - 1];
    if (side == Side::left) {
      rotate_left(parent, position - 1, sibling, node);
    } else {
      rotate_right(parent, position, node, sibling);
    }
    passed = true;
    return write_nodes({&parent, &node, &sibling});
  }
  // No sibling had room and nothing was changed, so the caller must split.
  return Result::ok;
}

/// The middle key goes up into the parent, which may overflow in its turn.
Result KeyTree::split(int level) {
  KeyNode& node = path_[level].node;
  // Of 5 keys, 0 and 1 stay, 2 goes up, and 3 and 4 move to the new node, whose first child is the
  // one that followed key 2.
  const int middle = node.count() / 2;
  if (auto result = allocate_node(right_, node.child(middle + 1)); result != Result::ok)
    return result;
  for (int index = middle + 1; index < node.count(); ++index)
    right_.append(node.key(index), node.child(index + 1));

  // The key is copied out because `truncate` takes it from the node.
  std::array<Byte, kMaxKeyLength> buffer{};
  const Bytes carry = Bytes(buffer).first(key_length());
  copy_bytes(node.key(middle), carry);
  node.truncate(middle);
  // The new node goes first, so that the moved entries are in the file before the old node gives
  // them up.
  if (auto result = write_nodes({&right_, &node}); result != Result::ok) return result;

  if (level == 0) return grow_root(carry, right_.number);
  // The new node lands directly after the one that was split. The parent is written by a later
  // turn of the loop in `insert`.
  path_[level - 1].node.insert(path_[level - 1].position, carry, right_.number);
  return Result::ok;
}

Result KeyTree::grow_root(ByteView key, int32_t right_child) {
  // `left_` is free to use: a root has no siblings, and `right_` still holds the other half of a
  // split.
  KeyNode& root = left_;
  // The old root becomes the first child. In an empty tree that is 0, which makes the new root a
  // leaf.
  if (auto result = allocate_node(root, header_.root); result != Result::ok) return result;
  root.append(key, right_child);
  if (auto result = write_nodes({&root}); result != Result::ok) return result;
  header_.root = root.number;
  header_.height += 1;
  // The nodes are written by now, so this failure has `finish_index_update` mark the tree damaged.
  return header_.height <= header_.max_height ? Result::ok : Result::key_part_damaged;
}

}  // namespace korvo
