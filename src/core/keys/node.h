#pragma once

#include "core/layouts/record_file.h"

namespace korvo {

/// One node of a key part, in its stored form: a count, child 0, then entries of a key and the
/// child to its right. Keys count from 0, so key i lies between child i and child i + 1.
///
/// It is a view of a buffer with room for one entry more than a stored node, for an overflow.
class KeyNode {
 public:
  static constexpr size_t buffer_size(size_t key_length) {
    return kEntriesStart + (kMaxNodeEntries + 1) * (key_length + sizeof(Child));
  }

  KeyNode() = default;
  KeyNode(Bytes buffer, size_t key_length) : buffer_(buffer), key_length_(key_length) {}

  Bytes stored() const { return buffer_.first(entry_offset(kMaxNodeEntries)); }

  int count() const { return load<Count>(buffer_); }
  Bytes key(int index) const { return buffer_.subspan(entry_offset(index), key_length_); }
  int32_t child(int index) const { return load<Child>(child_bytes(index)); }
  void set_child(int index, int32_t node) { store(Child(node), child_bytes(index)); }

  /// How many keys are smaller than `wanted`.
  int count_below(ByteView wanted) const {
    return partition([&](int index) { return compare_bytes(wanted, key(index)) > 0; });
  }

  int count_not_above(ByteView wanted) const {
    return partition([&](int index) { return compare_bytes(wanted, key(index)) >= 0; });
  }

  void reset(int32_t first_child) {
    fill_bytes(buffer_, 0);
    set_child(0, first_child);
  }

  void insert(int index, ByteView new_key, int32_t right_child) {
    copy_bytes(entries(index, count()), buffer_.subspan(entry_offset(index + 1)));
    copy_bytes(new_key, key(index));
    set_child(index + 1, right_child);
    set_count(count() + 1);
  }

  void append(ByteView new_key, int32_t right_child) { insert(count(), new_key, right_child); }

  /// Takes out a key and the child to its right.
  void erase(int index) {
    copy_bytes(entries(index + 1, count()), buffer_.subspan(entry_offset(index)));
    truncate(count() - 1);
  }

  void truncate(int new_count) {
    fill_bytes(entries(new_count, count()), 0);
    set_count(new_count);
  }

  int32_t number = 0;

 private:
  using Count = BigEndian<int16_t>;
  using Child = BigEndian<int32_t>;
  static constexpr size_t kEntriesStart = sizeof(Count) + sizeof(Child);

  size_t entry_offset(int index) const {
    return kEntriesStart + index * (key_length_ + sizeof(Child));
  }

  Bytes entries(int first, int end) const {
    return buffer_.first(entry_offset(end)).subspan(entry_offset(first));
  }

  Bytes child_bytes(int index) const {
    return buffer_.subspan(entry_offset(index) - sizeof(Child));
  }
  void set_count(int value) { store(Count(static_cast<int16_t>(value)), buffer_); }

  template <class Predicate>
  int partition(Predicate goes_first) const {
    int low = 0;
    for (int high = count(); low < high;) {
      const int middle = (low + high) / 2;
      if (goes_first(middle)) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  Bytes buffer_;
  size_t key_length_ = 0;
};

}  // namespace korvo
