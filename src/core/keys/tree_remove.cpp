// A key leaves the tree from a leaf. A node that falls below half merges with a sibling that is at
// half, and only otherwise borrows an entry.
#include "core/keys/tree.h"

namespace korvo {

Result KeyTree::remove(ByteView key) {
  if (auto result = descend(key, EqualKeys::go_right); result != Result::ok) return result;

  const auto holds_key = [&](const PathStep& step) {
    return step.position > 0 && compare_bytes(key, step.node.key(step.position - 1)) == 0;
  };
  int level = leaf_level();
  while (level >= 0 && !holds_key(path_[level])) --level;
  if (level < 0) return Result::key_not_found;

  auto& [holder, position] = path_[level];
  KeyNode& leaf = path_[leaf_level()].node;
  if (level == leaf_level()) {
    leaf.erase(position - 1);
  } else {
    // The way went on to the key's successor, the first key of the leaf, which takes its place.
    copy_bytes(leaf.key(0), holder.key(position - 1));
    if (auto result = write_nodes({&holder}); result != Result::ok) return result;
    leaf.erase(0);
  }
  return settle_after_removal();
}

Result KeyTree::settle_after_removal() {
  for (int level = leaf_level(); level > 0; --level) {
    const KeyNode& node = path_[level].node;
    if (node.count() >= kMinNodeEntries) return write_nodes({&node});
    bool merged = false;
    if (auto result = refill(level, merged); result != Result::ok || !merged) return result;
  }

  KeyNode& root = path_[0].node;
  if (root.count() > 0) return write_nodes({&root});
  header_.root = root.child(0);
  header_.height -= 1;
  const Result result = free_node(root);
  if (header_.height == 0) header_.free_hint = 1;
  return result;
}

Result KeyTree::refill(int level, bool& merged) {
  KeyNode& node = path_[level].node;
  auto& [parent, position] = path_[level - 1];

  for (const Side side : {Side::right, Side::left}) {
    if (!has_sibling(level, side)) continue;
    if (auto result = read_sibling(level, side); result != Result::ok) return result;
    merged = (side == Side::right ? right_ : left_).count() <= kMinNodeEntries;
    if (!merged) continue;
    return side == Side::right ? merge(parent, position, node, right_)
                               : merge(parent, position - 1, left_, node);
  }
  if (has_sibling(level, Side::right)) {
    rotate_left(parent, position, node, right_);
    return write_nodes({&parent, &node, &right_});
  }
  rotate_right(parent, position - 1, left_, node);
  return write_nodes({&parent, &node, &left_});
}

/// The parent loses the separator, and is left to the caller to write.
Result KeyTree::merge(KeyNode& parent, int separator, KeyNode& left, KeyNode& right) {
  left.append(parent.key(separator), right.child(0));
  for (int index = 0; index < right.count(); ++index)
    left.append(right.key(index), right.child(index + 1));
  parent.erase(separator);
  if (auto result = write_nodes({&left}); result != Result::ok) return result;
  return free_node(right);
}

}  // namespace korvo
