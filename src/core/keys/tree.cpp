// What inserting, deleting and searching share: the header, the way down, and the nodes.
#include "core/keys/tree.h"

#include "core/process/leaving.h"
#include "core/records/record_file.h"

namespace korvo {
namespace {

/// Where the bytes of a key part must end: at the next part of its file, or by the file's end.
Result part_limit(Slot slot, int64_t& limit) {
  // Parts of one master lie one after another in a shared file, so a part ends where the next in
  // `key_slots` begins. The last part, and a slot of another kind, may run to the file's end.
  const FileSlot& entry = file_slot(slot);
  if (entry.kind == FileSlot::Kind::key_part) {
    const std::vector<Slot>& parts = file_slot(entry.master).key_slots;
    const auto self = std::ranges::find(parts, slot);
    if (self != parts.end() && std::next(self) != parts.end()) {
      limit = file_slot(*std::next(self)).base_offset;
      return Result::ok;
    }
  }
  return record_file_size(limit, slot);
}

}  // namespace

Result KeyTree::open() {
  // The record that the key belongs to is written already, so this wait must not end the process.
  if (auto result = lock_.acquire(0, slot_, short_delay); result != Result::ok) return result;
  if (auto result = read_record(header_, 0, slot_); result != Result::ok) return result;
  // Has to come before the sizes below, which are computed from the header's fields.
  if (!header_.fits(file_slot(slot_).record_length)) return Result::key_part_damaged;
  // A count of nodes that reaches into the next part would have the two trees share nodes.
  int64_t limit = 0;
  if (auto result = part_limit(slot_, limit); result != Result::ok) return result;
  const int64_t end =
      file_slot(slot_).base_offset + part_size(header_.total_nodes, file_slot(slot_).record_length);
  if (end > limit) return Result::key_part_damaged;
  // Kept so that `finish_index_update` can tell whether the operation changed the header.
  header_as_read_ = header_;

  const size_t size = KeyNode::buffer_size(key_length());
  // One node for each level the tree may ever have, plus `left_` and `right_`. The header's height
  // is no measure here, since only `descend` checks it.
  buffers_ = HeapBlock((path_.size() + 2) * size, location_);
  size_t taken = 0;
  // Cuts the block into consecutive slices: with a size of 100, the third node gets bytes 200 to
  // 299.
  const auto next_node = [&] {
    return KeyNode(buffers_.bytes().subspan(size * taken++, size), key_length());
  };
  for (PathStep& step : path_) step.node = next_node();
  left_ = next_node();
  right_ = next_node();
  return Result::ok;
}

// `key_not_found` leaves the tree as it was, so it sets no damage mark. An unchanged header, as
// after a search, is not written at all.
Result KeyTree::finish_index_update(Result result) {
  if (result != Result::ok && result != Result::key_not_found) header_.state = KeyState::damaged;
  if (compare_bytes(bytes_of(header_), bytes_of(header_as_read_)) == 0) return result;

  const Result written = write_record(header_, 0, slot_);
  if (written == Result::ok || is_marked_damaged()) return result == Result::ok ? written : result;
  // The second pass sets the damage mark and tries the write once more; with the mark set, it
  // returns whatever that write gives.
  return finish_index_update(written);  // The nodes have changed and the header has not.
}

// Fills `path_` from the root to the leaf. Among keys 10, 20 and 30, looking for 20 gives position
// 1 with `go_left`, at the key itself, and 2 with `go_right`, just past it.
Result KeyTree::descend(ByteView key, EqualKeys equal_keys) {
  // The height bounds the index into `path_`, and an empty tree must have neither height nor root.
  const bool possible = header_.height >= 0 && header_.height <= kMaxTreeHeight &&
                        (header_.height == 0) == (header_.root == 0) && header_.nodes_used >= 0;
  if (!possible) return Result::key_part_damaged;

  int32_t number = header_.root;
  for (int level = 0; level < header_.height; ++level) {
    auto& [node, position] = path_[level];
    if (auto result = read_node(number, level, node); result != Result::ok) return result;
    position = equal_keys == EqualKeys::go_left ? node.count_below(key) : node.count_not_above(key);
    number = node.child(position);
  }
  return Result::ok;
}

Result KeyTree::read_node(int32_t number, int level, KeyNode& node) const {
  // Number 0 is the header's place, and in a leaf it stands for no child.
  const auto is_node = [&](int32_t n) { return n >= 1 && n <= header_.total_nodes; };
  if (!is_node(number)) return Result::key_part_damaged;
  const Bytes stored = node.stored();
  if (auto result = read_bytes(stored, number * std::ssize(stored), slot_); result != Result::ok)
    return result;
  node.number = number;

  const int count = node.count();
  // Checked before the loop, which would otherwise read children beyond the node's buffer.
  if (count < 1 || count > kMaxNodeEntries) return Result::key_part_damaged;
  const bool is_leaf = level == leaf_level();
  // A node has one child more than it has keys. Children must be 0 in a leaf and real nodes above
  // it, so a tree whose depth disagrees with the header's height is caught here.
  for (int index = 0; index <= count; ++index) {
    if (is_leaf ? node.child(index) != 0 : !is_node(node.child(index)))
      return Result::key_part_damaged;
  }
  return Result::ok;
}

bool KeyTree::has_sibling(int level, Side side) const {
  if (level == 0) return false;
  const PathStep& parent = path_[level - 1];
  return side == Side::left ? parent.position > 0 : parent.position < parent.node.count();
}

// The caller must have asked `has_sibling` first. Whatever `left_` or `right_` held before is
// overwritten.
Result KeyTree::read_sibling(int level, Side side) {
  const PathStep& parent = path_[level - 1];
  return side == Side::left ? read_node(parent.node.child(parent.position - 1), level, left_)
                            : read_node(parent.node.child(parent.position + 1), level, right_);
}

// Writes in the order given and stops at the first failure; the nodes before it stay written.
Result KeyTree::write_nodes(std::initializer_list<const KeyNode*> nodes) const {
  for (const KeyNode* node : nodes) {
    const ByteView stored = node->stored();
    if (auto result = write_bytes(stored, node->number * std::ssize(stored), slot_);
        result != Result::ok) {
      return result;
    }
  }
  return Result::ok;
}

Result KeyTree::find_free_index_node(int32_t& number) const {
  const int32_t total = header_.total_nodes;
  if (header_.nodes_used >= total) return Result::file_full;
  // The hint may be one past the last node, after that one was allocated; the search then starts
  // at 1.
  number = header_.free_hint >= 1 && header_.free_hint <= total ? header_.free_hint.value() : 1;
  // Tries each node once, wrapping round: with 5 nodes and a hint of 4, the order is 4, 5, 1, 2,
  // 3.
  for (int32_t left = total; left > 0; --left, number = number % total + 1) {
    // Only an occupied node keeps the search going; a free one or a failed check ends it.
    if (auto result = is_slot_record_free(number, slot_); result != Result::record_in_use)
      return result;
  }
  return Result::file_full;
}

// Prepares the node in memory only. Its place in the file still looks free until the caller writes
// it, which must happen before another node is allocated.
Result KeyTree::allocate_node(KeyNode& node, int32_t first_child) {
  if (auto result = find_free_index_node(node.number); result != Result::ok) return result;
  node.reset(first_child);
  header_.free_hint = node.number + 1;
  header_.nodes_used += 1;
  return Result::ok;
}

// Wipes the whole node, so anything still needed from it, such as a child number, must be taken
// out first. The hint makes it the next one to be reused.
Result KeyTree::free_node(KeyNode& node) {
  fill_bytes(node.stored(), kFreeMark);
  header_.free_hint = node.number;
  header_.nodes_used -= 1;
  return write_nodes({&node});
}

// With left 1 2, separator 3 and right 4 5, the result is 1 2 3, 4 and 5. The first child of
// `right` moves along, to stand behind the old separator.
void KeyTree::rotate_left(KeyNode& parent, int separator, KeyNode& left, KeyNode& right) {
  left.append(parent.key(separator), right.child(0));
  copy_bytes(right.key(0), parent.key(separator));
  // `erase(0)` drops the first key with the child after it, so that child is first moved to the
  // front.
  right.set_child(0, right.child(1));
  right.erase(0);
}

void KeyTree::rotate_right(KeyNode& parent, int separator, KeyNode& left, KeyNode& right) {
  const int last = left.count() - 1;
  right.insert(0, parent.key(separator), right.child(0));
  // The insertion pushed the old first child behind the new key; the last child of `left` now
  // takes the front.
  right.set_child(0, left.child(last + 1));
  copy_bytes(left.key(last), parent.key(separator));
  left.erase(last);
}

Result KeyTree::find_first(ByteView fields, int32_t& record) {
  // The zeros after the fields stand for the lowest record number, so the search arrives before
  // every key with these fields.
  std::array<Byte, kMaxKeyLength> smallest{};
  copy_bytes(fields, smallest);
  if (auto result = descend(ByteView(smallest).first(key_length()), EqualKeys::go_left);
      result != Result::ok) {
    return result;
  }
  // The deepest key to the right of the way down is the first that is not smaller.
  for (int level = leaf_level(); level >= 0; --level) {
    const auto& [node, position] = path_[level];
    // All keys of this node are smaller, so the next larger one is further up. Looking for 15 in a
    // leaf 11 12 below separator 20, the leaf is passed over and 20 is found.
    if (position == node.count()) continue;
    const ByteView key = node.key(position);
    record = load<BigEndian<int32_t>>(key.last(kKeyRecordNumberLength));
    // Record 0 is no match, and a negative number can only come from a damaged key.
    if (compare_bytes(fields, key) != 0 || record == 0) break;
    return record > 0 ? Result::ok : Result::key_part_damaged;
  }
  return Result::key_not_found;
}

}  // namespace korvo
