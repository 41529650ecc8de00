/*
 * Checks a company's file against its keys by two separate routes. `is_sound` reads the data
 * records and builds the keys they ought to have, then has `keys_in_order` walk each stored tree
 * node by node, and compares the two lists. Wrong counts, key headers or endings come back as a
 * failed result, while faults inside a node are reported as test failures on the way.
 */
#include "core/keys/record_keys.h"
#include "core/records/operations.h"
#include "support/company.h"

namespace korvo::test {
namespace {

using testing::AssertionFailure;

int32_t number_at(std::string_view bytes, size_t offset, size_t width) {
  uint32_t value = 0;
  // Big-endian, so the hex bytes 01 2C give 300; the cast to `Byte` keeps a byte of hex 80 or more
  // from extending its sign.
  for (const char byte : bytes.substr(offset, width)) value = value << 8 | static_cast<Byte>(byte);
  return static_cast<int32_t>(value);
}

struct TreeWalk {
  void visit(int32_t number, int level) {
    ASSERT_TRUE(number >= 1 && number <= header.total_nodes) << "node " << number;
    // A tree reaches each node once, so more visits than the part has nodes mean that some node
    // was reached twice.
    ASSERT_LT(nodes++, header.total_nodes) << "the tree has a loop";
    std::vector<Byte> buffer(file_slot(slot).record_length);
    ASSERT_OK(read_record(buffer, number, slot));
    const std::string_view node = as_text(buffer);
    const int count = number_at(node, 0, 2);
    ASSERT_TRUE(count >= (level == 1 ? 1 : 5) && count <= 10)
        << count << " keys in node " << number;

    // A node is a 2-byte count, a 4-byte child, then pairs of key and child. With keys of 10 bytes
    // an entry is 14: children stand at 2, 16, 30 and keys at 6, 20, and a node of ten keys ends
    // at byte 146.
    const size_t entry = header.key_length + 4;
    EXPECT_EQ(node.find_first_not_of('\0', 6 + count * entry), node.npos) << "node " << number;
    for (int index = 0; index <= count; ++index) {
      const int32_t child = number_at(node, 2 + index * entry, 4);
      // Children are followed above `height` and must be zero at it, so all leaves lie at one
      // depth.
      if (level < header.height) {
        visit(child, level + 1);
      } else {
        EXPECT_EQ(child, 0) << "leaf " << number;
      }
      if (index < count) keys.emplace_back(node.substr(6 + index * entry, header.key_length));
    }
  }

  Slot slot;
  KeyFileHeader header{};
  int32_t nodes = 0;
  std::vector<std::string> keys{};
};

// Past the counted records come a free one and an end record: with 20 records, 21 is free and 22
// ends the part.
bool ends_properly(Slot slot) {
  FileHeader header;
  std::vector<Byte> record(file_slot(slot).record_length);
  return read_record(header, 0, slot) == Result::ok &&
         is_slot_record_free(header.total_records + 1, slot) == Result::ok &&
         read_record(record, header.total_records + 2, slot) == Result::ok && is_end_record(record);
}

}  // namespace

std::vector<std::string> keys_in_order(Slot key_slot) {
  TreeWalk walk{key_slot};
  EXPECT_OK(read_record(walk.header, 0, key_slot));
  if (walk.header.root != 0) walk.visit(walk.header.root, 1);
  EXPECT_EQ(walk.nodes, walk.header.nodes_used);
  EXPECT_TRUE(std::ranges::is_sorted(walk.keys));
  return walk.keys;
}

testing::AssertionResult is_sound(const CompanyId& id, int file) {
  const std::string name = data_file(id, file).name;
  const OpenFile data = open_file(id, file);
  if (!ends_properly(data)) return AssertionFailure() << name << " lacks its end records";
  const std::vector<Slot>& key_slots = file_slot(data).key_slots;

  FileHeader header;
  EXPECT_OK(read_file_header(header, data));
  int32_t used = 0;
  int32_t highest = 0;
  std::map<Slot, std::vector<std::string>> expected;
  for (int32_t record = 1; record <= header.total_records; ++record) {
    if (is_slot_record_free(record, data) == Result::ok) continue;
    ++used;
    highest = record;
    EXPECT_OK(read_data_record(record, data));
    for (const Slot part : key_slots) {
      Key key;
      EXPECT_OK(build_key_from_fields(key, record, data, part));
      expected[part].emplace_back(as_text(key.bytes()));
    }
  }
  if (header.total_used != used || header.highest_used != highest) {
    return AssertionFailure() << name << " holds " << used << " records up to " << highest
                              << "; its header says " << header.total_used << " up to "
                              << header.highest_used;
  }
  for (const Slot part : key_slots) {
    const auto failure = [&] { return AssertionFailure() << make_slot_data_file_name(part); };
    KeyFileHeader key_header;
    if (read_record(key_header, 0, part) != Result::ok || key_header.state != KeyState::valid ||
        !key_header.fits(file_slot(part).record_length)) {
      return failure() << " has no valid header";
    }
    if (!ends_properly(part)) return failure() << " lacks its end records";
    // Records come in number order and the tree in key order, so the built keys are sorted first;
    // lists rather than sets make a repeated key count.
    std::ranges::sort(expected[part]);
    if (keys_in_order(part) != expected[part])
      return failure() << " holds other keys than it should";
  }
  return testing::AssertionSuccess();
}

}  // namespace korvo::test
