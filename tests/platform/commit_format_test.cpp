// The record's head, which tells what a commit may touch however much of the rest is lost, and
// what the encoder refuses because the decoder would.
#include "platform/files/commit_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// For a record of the form before heads, summed as that form sums it.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace korvo::host {
namespace {

using Loss = CommitContents::Loss;

const CommitHead kHead{.companies = {"KVIN01", "KVPO01"}, .folders = {"DATA/", "/mnt/other/"}};

std::vector<CommitEntry> entries_of(std::initializer_list<const char*> targets) {
  std::vector<CommitEntry> entries;
  for (const char* target : targets) {
    const std::string name(target);
    entries.push_back({.target = "DATA/" + name,
                       .work = name.substr(0, name.find('.')) + ".NEW",
                       .contents = {.size = 128, .digest = 42}});
  }
  return entries;
}

// Cut anywhere after its head, or changed in any byte there, a record still names both companies
// of a change, though what is left of its files names only the first.
TEST(CommitFormat, TheHeadOutlivesTheRestOfTheRecord) {
  const std::vector<std::uint8_t> whole = encode_commit(
      kHead, entries_of({"KVIN0101.DAT", "KVIN0106.DAT", "KVPO0104.DAT"}), {}, {.message = 474});
  const CommitContents read = decode_commit(whole);
  ASSERT_TRUE(read.is_read_whole());
  ASSERT_TRUE(read.head);
  const std::size_t head_end = 8 + 2 + 2 + (2 + 6) * 2 + 2 + (2 + 5) + (2 + 11) + 2 + 8;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    const CommitContents cut = decode_commit(Data(whole).first(length));
    EXPECT_FALSE(cut.is_read_whole());
    EXPECT_EQ(cut.head.has_value(), length >= head_end);
    if (cut.head) {
      EXPECT_EQ(cut.head->companies, kHead.companies);
    }
  }
  for (std::size_t at = 0; at < whole.size(); ++at) {
    SCOPED_TRACE("byte " + std::to_string(at) + " changed");
    std::vector<std::uint8_t> changed = whole;
    changed[at] ^= 0x10;
    const CommitContents damaged = decode_commit(changed);
    EXPECT_FALSE(damaged.is_read_whole());
    if (at >= head_end) {
      ASSERT_TRUE(damaged.head);
      EXPECT_EQ(damaged.head->companies, kHead.companies);
      EXPECT_EQ(damaged.head->folders, kHead.folders);
    } else if (damaged.head) {
      // Only the tag's last byte can change and leave a head: the record is then of another form.
      EXPECT_EQ(damaged.head->companies, kHead.companies);
    }
  }
}

// A record of an earlier form has nothing to prove it whole, whatever its count says.
TEST(CommitFormat, AnEarlierFormIsNeverReadWhole) {
  std::vector<std::uint8_t> bytes = {'K', 'V', 'C', 'O', 'M', 'M', 'T', '2', 0, 0, 0, 0};
  const CommitContents read = decode_commit(bytes);
  EXPECT_EQ(read.form, CommitContents::Form::earlier);
  EXPECT_EQ(read.loss, Loss::earlier);
  EXPECT_TRUE(read.counts_hold);
}

// A record of the form before heads is read as it always was: whole where its checksum holds,
// with nothing to say what else it may touch.
TEST(CommitFormat, ARecordWithoutAHeadIsReadAsBefore) {
  std::vector<std::uint8_t> bytes = {'K', 'V', 'C', 'O', 'M', 'M', 'T', '4', 0, 0, 0, 1};
  const auto put = [&](std::uint64_t value, int width) {
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  };
  const auto put_name = [&](const std::string& name) {
    put(name.size(), 2);
    bytes.insert(bytes.end(), name.begin(), name.end());
  };
  put(128, 8);
  put(42, 8);
  put_name("KVIN0101.NEW");
  put_name("DATA/KVIN0101.DAT");
  put(0, 4);  // No record to clear.
  put(474, 2);
  put_name("");
  put(XXH3_64bits(bytes.data(), bytes.size()), 8);

  const CommitContents read = decode_commit(bytes);
  EXPECT_TRUE(read.is_read_whole());
  EXPECT_FALSE(read.head);
  ASSERT_EQ(read.entries.size(), 1U);
  EXPECT_EQ(read.entries.front().target, "DATA/KVIN0101.DAT");
  EXPECT_EQ(read.closing.message, 474);
  bytes.back() ^= 1;
  EXPECT_EQ(decode_commit(bytes).loss, Loss::damaged);
}

// What the decoder would refuse is refused before a record is written.
TEST(CommitFormat, TheEncoderRefusesWhatTheDecoderWould) {
  const std::string too_long(65536, 'A');
  std::vector<CommitEntry> many(4097, entries_of({"KVIN0101.DAT"}).front());
  std::vector<CommitEntry> big(4000, entries_of({"KVIN0101.DAT"}).front());
  for (CommitEntry& entry : big) entry.target = "DATA/" + std::string(300, 'B');
  const struct {
    const char* name;
    CommitHead head;
    std::vector<CommitEntry> entries;
    Status expected;
  } cases[] = {
      {"a plain commit", kHead, entries_of({"KVIN0101.DAT", "KVIN0106.DAT"}), {}},
      {"a name too long",
       kHead,
       {{.target = too_long, .work = "A.NEW", .contents = {}}},
       std::errc::filename_too_long},
      {"a company too long",
       {.companies = {too_long}, .folders = {}},
       entries_of({"KVIN0101.DAT"}),
       std::errc::filename_too_long},
      {"too many files", kHead, many, std::errc::too_many_files_open},
      {"a record too long", kHead, big, std::errc::file_too_large},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_EQ(check_commit(each.head, each.entries, {}, {}), each.expected);
  }
}

}  // namespace
}  // namespace korvo::host
