/*
 * Exercises `expand_data_file`, which enlarges the data part and the key parts of a file to the
 * sizes wanted in the company's dictionary. A test sets the sizes, may damage the file or the
 * dictionary first, expands, and then checks the records, the sizes and the state of the keys. Key
 * parts that come out as damaged need `reorganize_files` before the customers are whole again. A
 * refusal must leave data and dictionary as they were.
 */
#include "utilsetup/expand/expansion.h"

#include "engines/reorganize/reorganize.h"
#include "support/customers.h"

namespace korvo::test {
namespace {

class Expand : public CustomersTest {
 protected:
  // Changes the wishes in the dictionary alone; the file keeps its size until it is expanded.
  static void want(int32_t records, int32_t first_nodes, int32_t second_nodes) {
    describe(1, &FileRecord::records_wanted, records);
    describe(2, &FileRecord::records_wanted, first_nodes);
    describe(3, &FileRecord::records_wanted, second_nodes);
  }
};

TEST_F(Expand, GrowsEachPartAndShrinksNone) {
  struct Case {
    int32_t records, first_nodes, second_nodes;
  };
  // The cases build on each other, because the file is not reset between them.
  for (const auto& [records, first, second] :
       {Case{61, 13, 13}, {63, 14, 2}, {3000, 2000, 601}, {3001, 5, 5}}) {
    SCOPED_TRACE(records);
    // Read before the expansion changes it. A part that already has more nodes than wanted keeps
    // them.
    const int32_t first_built = std::max<int32_t>(first, described(2).records_built);
    const int32_t second_built = std::max<int32_t>(second, described(3).records_built);
    want(records, first, second);
    ASSERT_OK(expand_data_file(kReceivables, 1));
    expect_customers_whole();
    EXPECT_EQ(header().total_records, records);
    EXPECT_EQ(described(2).records_built, first_built);
    // Each part has three slots beyond its capacity. In the last case the 2000 and 601 nodes of
    // the case before remain: 3004 * 32 + 2003 * 146 + 604 * 206 = 512,990 bytes.
    EXPECT_EQ(site.read(kFile).size(),
              (records + 3) * 32 + (first_built + 3) * 146 + (second_built + 3) * 206);
  }
  // Adding records afterwards shows that the grown parts can be used and not merely read.
  for (int n = 0; n < 150; ++n) add_record(open_file(kReceivables, 1), {{5, std::to_string(n)}});
  EXPECT_TRUE(is_sound(kReceivables, 1));
}

TEST_F(Expand, KeyPartsThatWereDamagedOrMissingAreDamagedAfterwards) {
  const std::string data = site.read(kFile);
  const std::string dictionary = site.read(kDictionary);
  // One key marked as damaged, the last part cut short, both key parts gone, and a dictionary that
  // gives too small a capacity. The cut at 62 slots keeps the header, the 60 records and the slot
  // behind them, so no customer is lost.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { patch(kKeyBase + 28, "Y"); }, "YN"},
      {[&] { cut_at(data.size() - 300); }, "NY"},
      {[&] { cut_at(62 * kLength); }, "YY"},
      {[&] { describe(1, &FileRecord::records_built, 20); }, "YY"},
  };
  for (const auto& [damage, states] : cases) {
    // Both files are put back first, so that the damage of one case does not reach the next.
    site.write(kFile, data);
    site.write(kDictionary, dictionary);
    damage();
    want(100, 21, 21);
    ASSERT_OK(expand_data_file(kReceivables, 1));
    EXPECT_EQ(key_states(), states);
    ASSERT_OK(reorganize_files({kReceivables}));
    expect_customers_whole();
  }
}

TEST_F(Expand, ChangesNothingWithoutRoomOrByACapacityThatTheFileBelies) {
  want(100, 21, 21);
  const auto expect_refusal = [&](Result result) {
    const std::string before = site.read(kFile) + site.read(kDictionary);
    EXPECT_EQ(expand_data_file(kReceivables, 1), result);
    EXPECT_EQ(messages.back(), (ShownMessage{Location::expand, result, "DATA\\KVAR0101.DAT"}));
    EXPECT_EQ(site.read(kFile) + site.read(kDictionary), before);
  };
  {
    // Going from 60 to 100 records takes 40 * 32 = 1280 bytes more, which already exceeds the 1000
    // allowed here.
    const FileSizeLimit limit(site.read(kFile).size() + 1000);
    expect_refusal(Result::disk_full);
  }
  // The length is passed along because the text begins with zeros. File and dictionary now agree
  // on 5 records, but slot 6, where the free record would then belong, holds a customer.
  patch(8, {"\0\0\0\x05", 4});
  describe(1, &FileRecord::records_built, 5);
  expect_refusal(Result::record_in_use);
}

TEST_F(Expand, RefusesAFileWithARecordWhereItsFreeRecordBelongs) {
  const auto held = install_customer_in_closing_slot();
  describe(1, &FileRecord::records_wanted, 30, kCrowded);
  const auto files = [&] { return site.read(kCrowdedFile) + site.read("USER/KVAP01FR.DAT"); };
  const std::string before = files();
  EXPECT_EQ(expand_data_file(kCrowded, 1), Result::record_in_use);
  EXPECT_THAT(messages, testing::ElementsAre(ShownMessage{Location::expand, Result::record_in_use,
                                                          "DATA\\KVAP0101.DAT"}));
  EXPECT_EQ(files(), before);

  // Reorganize takes the record into the data part, and the file then grows around it.
  ASSERT_OK(reorganize_files({kCrowded}));
  ASSERT_OK(expand_data_file(kCrowded, 1));
  EXPECT_TRUE(is_sound(kCrowded, 1));
  EXPECT_EQ(read_records(kCrowded, 1), held);
  EXPECT_EQ(described(1, kCrowded).records_built, 30);
}

}  // namespace
}  // namespace korvo::test
