/*
 * Drives one small key tree by inserts, deletions and searches and compares the bytes it leaves in
 * the data file. Ten entries fill a node, so eleven keys split the root and a few more bring on
 * rotation, borrowing and merging. The tests change the tree through the handle in part, then read
 * the file itself by node() and shape(). The last two write one wrong byte and expect the calls to
 * refuse the part, changing at most its state byte.
 */
#include "core/keys/key_part.h"

#include "support/company.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;

/// Keys of one letter and a record number, in nodes of 96 bytes behind a data part of 64.
class KeyPart : public SiteTest {
 protected:
  static constexpr size_t kBase = 64;
  // Two bytes of count, four of first child and ten entries of nine (five of key, four of child)
  // make 6 + 90 = 96. Node 0 is the header.
  static constexpr size_t kNodeSize = 96;

  KeyPart() { start_over(); }

  void start_over() {
    part.reset();
    install_company(kLedger, "file 1 records=1\nfields 5:T1\nkey 2 primary 5 nodes=6");
    part = open_file(kLedger, 2);
  }

  // The record number follows the letter high byte first, so equal letters sort by record.
  static std::string key(char letter, char record = 1) { return {letter, 0, 0, 0, record}; }

  void insert(std::string_view letters) {
    for (const char c : letters) ASSERT_OK(insert_index_key(text_bytes(key(c)), part)) << c;
  }

  void remove(std::string_view letters) {
    for (const char c : letters) ASSERT_OK(delete_index_key(text_bytes(key(c)), part)) << c;
  }

  std::string file() const { return site.read("DATA/KVGL0101.DAT"); }
  std::string node(size_t number) const {
    return file().substr(kBase + number * kNodeSize, kNodeSize);
  }

  /// The letters of nodes 1 to 4; "-" for a free one.
  std::string shape() const {
    std::string text;
    for (size_t number = 1; number <= 4; ++number) {
      const std::string bytes = node(number);
      // In a free node the count byte is 0xFF, which a signed char reads as -1, so no letters are
      // added.
      for (int index = 0; index < bytes[1]; ++index) text += bytes[6 + 9 * index];
      text += bytes[0] == '\xFF' ? "- " : " ";
    }
    return text;
  }

  KeyFileHeader header() const { return load<KeyFileHeader>(text_bytes(node(0))); }

  OpenFile part;
};

TEST_F(KeyPart, TheEleventhKeySplitsTheRoot) {
  // The letters a to j fill node 1. With k there are eleven: five stay, five go to node 2 and the
  // middle one, f, becomes the root in node 3.
  insert("abcdefghijk");
  EXPECT_EQ(shape(), "abcde ghijk f - ");
  using namespace std::string_literals;
  // The escapes are octal, so "\12" is ten entries to a node. The s after the last piece covers
  // the whole joined literal and keeps its zeros.
  EXPECT_EQ(node(0).substr(0, 32),
            "\0\0\0\4"
            "\0\0\0\3"
            "\0\0\0\6"
            "\0\0\0\0"
            "\0\0\0\3"
            "\0\2"
            "\0\5"
            "\0\12"
            "\0\10"
            "N\0\0\0"s);
  EXPECT_EQ(node(3),
            "\0\1"
            "\0\0\0\1"
            "f\0\0\0\1"
            "\0\0\0\2"s +
                std::string(81, '\0'));
}

TEST_F(KeyPart, NodesRotateBorrowAndMergeInTheStatedOrder) {
  struct Case {
    const char* inserted;
    const char* removed;
    const char* shape;
  };
  // Each case starts from abcde and ghijk below f. In the last, node 2 is left with gijk; these
  // four, l from the root and mnopq make ten, so they merge, though node 1 has keys to spare. The
  // third name is expected because shape would hide the method.
  for (const auto& [inserted, removed, expected] : {
           Case{"lmnopq", "", "abcdef hijklmnopq g - "},        // To the left sibling.
           {"123456", "", "123456abcd fghijk e - "},            // To the right one.
           {"12345lmnopq", "", "12345abcde ghijk fl mnopq "},   // Neither has room.
           {"l", "f", "abcde hijkl g - "},                      // The successor moves up.
           {"l", "a", "bcdef hijkl g - "},                      // Borrowed from the right.
           {"1", "k", "1abcd fghij e - "},                      // From the left.
           {"", "a", "bcdefghijk - - - "},                      // Merged, and the root is gone.
           {"12345lmnopq", "h", "12345abcde gijklmnopq f - "},  // Merging comes before borrowing.
       }) {
    start_over();
    insert("abcdefghijk");
    insert(inserted);
    remove(removed);
    EXPECT_EQ(shape(), expected) << inserted << " less " << removed;
    keys_in_order(part);
  }
  // Both checks look at what the last case left, whose merge gave up node 4.
  EXPECT_EQ(node(4), std::string(kNodeSize, '\xFF'));
  EXPECT_EQ(header().free_hint, 4);
}

TEST_F(KeyPart, SearchGivesTheLowestRecordAndAnEmptyTreeNothing) {
  // Records 4 to 20 give seventeen keys of m, more than one node holds, and record 4 is the last
  // of them to go in.
  for (char record = 20; record > 0; --record)
    ASSERT_OK(insert_index_key(text_bytes(key(record > 3 ? 'm' : 'c', record)), part));
  int32_t record = 0;
  EXPECT_OK(search_key_file(text_bytes("m"), part, record));
  EXPECT_EQ(record, 4);
  EXPECT_EQ(search_key_file(text_bytes("d"), part, record), Result::key_not_found);
  EXPECT_EQ(delete_index_key(text_bytes(key('d')), part), Result::key_not_found);

  for (char each = 1; each <= 20; ++each)
    ASSERT_OK(delete_index_key(text_bytes(key(each > 3 ? 'm' : 'c', each)), part));
  EXPECT_EQ(node(0).substr(0, 32), as_text(bytes_of(KeyFileHeader::empty(6, 96, KeyState::valid))));
  EXPECT_EQ(search_key_file(text_bytes("m"), part, record), Result::key_not_found);
  EXPECT_THAT(messages, ElementsAre());
}

TEST_F(KeyPart, DamageIsRefusedAndOnlyAKeyHeaderIsMarked) {
  struct Damage {
    const char* what;
    size_t offset;
    char byte;
    bool gets_marked;
  };
  for (const auto& [what, offset, byte, gets_marked] : {
           Damage{"state", 28, '?', false},
           {"marked", 28, 'Y', false},
           {"key length", 23, 9, false},
           {"entries", 25, 11, false},
           {"nodes past the file", 11, 7, false},
           {"root", 19, 7, true},
           {"height", 21, 9, true},
           {"count", kNodeSize + 1, 11, true},
           {"child", 3 * kNodeSize + 5, 77, true},
           {"loop", 3 * kNodeSize + 5, 3, true},
       }) {
    SCOPED_TRACE(what);
    start_over();
    insert("abcdefghijk");
    // Offsets count from the start of the key part. Byte 5 of node 3, the root, ends its first
    // child number, so a 3 there makes the root its own child.
    ASSERT_OK(write_bytes(bytes_of(byte), offset, part));
    std::string expected = file();
    if (gets_marked) expected[kBase + 28] = 'Y';

    int32_t record = 0;
    EXPECT_EQ(search_key_file(text_bytes("a"), part, record), Result::key_part_damaged);
    EXPECT_EQ(insert_index_key(text_bytes(key('1')), part), Result::key_part_damaged);
    EXPECT_EQ(delete_index_key(text_bytes(key('a')), part), Result::key_part_damaged);
    EXPECT_TRUE(file() == expected);
  }
}

TEST_F(KeyPart, NoPartTakesTheNodesOfTheNext) {
  part.reset();
  // With a second part behind the first, a seventh node would still lie within the file, so the
  // file's length alone does not give the damage away.
  install_company(kLedger,
                  "file 1 records=1\nfields 5:T1 6:T1\n"
                  "key 2 primary 5 nodes=6\nkey 3 secondary 6 nodes=6");
  part = open_file(kLedger, 2);
  insert("abcdefghijk");
  ASSERT_OK(write_bytes(bytes_of('\7'), 11, part));  // One node more than the part holds.
  const std::string expected = file();

  EXPECT_EQ(insert_index_key(text_bytes(key('1')), part), Result::key_part_damaged);
  EXPECT_EQ(delete_index_key(text_bytes(key('a')), part), Result::key_part_damaged);
  EXPECT_TRUE(file() == expected);
  const Slot next = file_slot(file_slot(part).master).key_slots[1];
  EXPECT_OK(insert_index_key(text_bytes(key('a')), next));
}

}  // namespace
}  // namespace korvo::test
