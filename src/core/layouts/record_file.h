// What every record file and every key part has in common.
#pragma once

#include "core/base/bytes.h"

namespace korvo {

/// Record 0 of every record file.
struct FileHeader {
  BigEndian<int32_t> next_available;  ///< Where the search for a free record starts.
  BigEndian<int32_t> total_used;
  BigEndian<int32_t> total_records;  ///< The capacity: data records are 1 to this.
  BigEndian<int32_t> highest_used;

  static constexpr FileHeader empty(int32_t capacity) { return {1, 0, capacity, 0}; }

  /// Of a file that holds records 1 to `count` and has room for no more.
  static constexpr FileHeader full(int32_t count) { return {count + 1, count, count, count}; }
};
static_assert(sizeof(FileHeader) == 16);

/// A record whose first six bytes are FFh is free.
inline constexpr size_t kFreeMarkLength = 6;
inline constexpr Byte kFreeMark = 0xFF;

/// A part ends with one free record and one record made of this byte.
inline constexpr Byte kEndMark = 0x1A;

inline bool has_free_mark(ByteView record) {
  return record.size() >= kFreeMarkLength &&
         is_filled_with(record.first(kFreeMarkLength), kFreeMark);
}

inline bool is_end_record(ByteView record) { return is_filled_with(record, kEndMark); }

/// The mark, and zeros behind it.
inline void make_free_record(Bytes record) {
  fill_bytes(record, 0);
  fill_bytes(record.first(std::min(record.size(), kFreeMarkLength)), kFreeMark);
}

/// The bytes a part takes: its header, its records, one free record and the end record.
constexpr int64_t part_size(int64_t records, int64_t record_length) {
  return (records + 3) * record_length;
}

/// Record numbers are 32 bits wide, and those of a part's last two records must fit as well.
inline constexpr int32_t kMostRecords = INT32_MAX - 2;

inline constexpr int kMaxNodeEntries = 10;
inline constexpr int kMinNodeEntries = kMaxNodeEntries / 2;
inline constexpr int kMaxTreeHeight = 8;

/// A key is its fields' bytes followed by the big-endian record number.
inline constexpr int kMaxKeyLength = 80;
inline constexpr int kKeyRecordNumberLength = 4;

/// A node is a count, its leftmost child, and ten entries of a key and a child.
constexpr int node_size_of(int key_length) { return 6 + kMaxNodeEntries * (key_length + 4); }
constexpr int key_length_of(int node_size) { return (node_size - 6) / kMaxNodeEntries - 4; }

/// The most nodes that the keys of so many records can take.
constexpr int32_t nodes_needed(int32_t records) { return records / kMinNodeEntries + 1; }

enum class KeyState : char { valid = 'N', damaged = 'Y' };

/// Record 0 of a key part.
struct KeyFileHeader {
  BigEndian<int32_t> free_hint = 1;  ///< Where the search for a free node starts.
  BigEndian<int32_t> nodes_used = 0;
  BigEndian<int32_t> total_nodes = 0;
  BigEndian<int32_t> reserved = 0;
  BigEndian<int32_t> root = 0;    ///< 0 in an empty tree.
  BigEndian<int16_t> height = 0;  ///< 0 in an empty tree.
  BigEndian<int16_t> key_length = 0;
  BigEndian<int16_t> max_entries = kMaxNodeEntries;
  BigEndian<int16_t> max_height = kMaxTreeHeight;
  KeyState state = KeyState::valid;
  Reserved<3> padding{};

  static constexpr KeyFileHeader empty(int32_t nodes, int node_size, KeyState state) {
    return {.total_nodes = nodes, .key_length = key_length_of(node_size), .state = state};
  }

  /// Whether these bytes are the header, valid or damaged, of a part with this node size.
  constexpr bool fits(int node_size) const {
    return (state == KeyState::valid || state == KeyState::damaged) &&
           key_length > kKeyRecordNumberLength && key_length <= kMaxKeyLength &&
           node_size_of(key_length) == node_size && max_entries == kMaxNodeEntries &&
           max_height == kMaxTreeHeight && total_nodes >= 0;
  }
};
static_assert(sizeof(KeyFileHeader) == 32);

constexpr bool is_node_size(int size) {
  return KeyFileHeader::empty(0, size, KeyState::valid).fits(size);
}

}  // namespace korvo
