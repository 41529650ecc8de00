/*
 * Damages installed customer files in many ways, reorganizes them, and checks that records, keys
 * and dictionary agree again. The fixture patches or cuts the data file, whose key parts follow
 * its records, and reads the key states from the part headers. Other tests take away the room for
 * the separate key copies, or make a company fail in the middle of a run. They settle what must
 * stay untouched, which message appears, and whether the run goes on with the next company.
 */
#include "engines/reorganize/reorganize.h"

#include "support/customers.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Answers the question of too little room, and notes the bytes that it was asked for.
ReorganizeProgress no_room_answer(bool in_place, std::vector<int64_t>& asked) {
  // The vector is captured by reference and must outlive the returned progress object.
  return {.may_rebuild_in_place = [in_place, &asked](int64_t bytes) {
    asked.push_back(bytes);
    return in_place;
  }};
}

class Reorganize : public CustomersTest {
 protected:
  static constexpr int kSecondKeyBase = kKeyBase + 16 * 146;

  // The first key part is only marked as damaged, at offset 28 of its header. The second loses its
  // first 500 bytes, header included.
  void damage_keys() {
    patch(kKeyBase + 28, "Y");
    patch(kSecondKeyBase, std::string(500, 'x'));
  }

  static std::string records(int count, char fill) { return std::string(count * kLength, fill); }
};

TEST_F(Reorganize, BringsBackEveryRecordAndKeyWhateverBecameOfTheFilesEnd) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    int32_t capacity;
  };
  // Slot 0 is the header, slots 1 to 60 hold records, 61 is the free record and 62 the end record.
  // A cut at 41 slots thus leaves the header and 40 records, hence a capacity of 40. With the end
  // record zeroed, slot 61 counts as a record too, which gives 61.
  const Case cases[] = {
      {"sound", [] {}, 60},
      {"keys damaged", [&] { damage_keys(); }, 60},
      {"no key parts", [&] { cut_at(kKeyBase); }, 60},
      {"no end record either", [&] { cut_at(62 * kLength); }, 60},
      {"cut within the free record", [&] { cut_at(61 * kLength + 9); }, 60},
      {"cut behind a record in use", [&] { cut_at(41 * kLength); }, 40},
      {"cut there with too small a capacity",
       [&] {
         // The length is given because the bytes begin with zeros, at which a plain literal would
         // end. The capacity lies at offset 8, highest byte first.
         patch(8, {"\0\0\0\x05", 4}), cut_at(41 * kLength);
       },
       40},
      {"end record right behind one",
       [&] { patch(41 * kLength, records(1, '\x1A')), cut_at(42 * kLength); }, 40},
      {"end record lost", [&] { patch(62 * kLength, records(1, 0)); }, 61},
      {"key header lost with it", [&] { patch(62 * kLength, records(3, 0)); }, 61},
      {"capacity too small",
       [&] {
         patch(8, {"\0\0\0\x05", 4});
       },
       60},
      {"capacity too large", [&] { patch(8, "\x7F\xFF\xFF\xFF"); }, 60},
      {"capacity negative", [&] { patch(8, "\x80\x01\x01\x01"); }, 60},
      {"FR.DAT out of step", [&] { describe(1, &FileRecord::records_built, -7); }, 60},
      {"absurd key size", [&] { describe(2, &FileRecord::records_built, 1 << 30); }, 60},
  };
  const std::string data = site.read(kFile);
  const std::string dictionary = site.read(kDictionary);
  for (const auto& [name, damage, capacity] : cases) {
    SCOPED_TRACE(name);
    // Each run rewrites the files, so every case starts again from the same bytes.
    site.write(kFile, data);
    site.write(kDictionary, dictionary);
    damage();
    ASSERT_OK(reorganize_files({kReceivables}));
    expect_customers_whole();
    EXPECT_EQ(header().total_records, capacity);
    EXPECT_EQ(described(1).records_built, capacity);
  }
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(Reorganize, KeepsTheRecordsBehindOneThatOnlyLooksLikeTheEnd) {
  patch(10 * kLength, records(1, '\x1A'));
  // Taken after the patch, so the copy includes the record of 0x1A bytes. Stopping at the first
  // such record would lose those behind it.
  const std::string data = site.read(kFile).substr(0, kKeyBase);
  ASSERT_OK(reorganize_files({kReceivables}));
  EXPECT_EQ(site.read(kFile).substr(0, kKeyBase), data);
}

TEST_F(Reorganize, KeepsARecordWhereTheFreeRecordBelongs) {
  const auto held = install_customer_in_closing_slot();
  ASSERT_OK(reorganize_files({kCrowded}));
  EXPECT_TRUE(is_sound(kCrowded, 1));
  EXPECT_EQ(read_records(kCrowded, 1), held);
  EXPECT_EQ(described(1, kCrowded).records_built, 21);
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(Reorganize, LeavesTheCountsOfAHeaderWhoseCapacityIsRight) {
  // The used count at offset 4 is set to 3 and must come out as 3, so it is not counted anew here.
  patch(4, {"\0\0\0\x03", 4});
  ASSERT_OK(reorganize_files({kReceivables}));
  EXPECT_EQ(header().total_used, 3);
}

TEST_F(Reorganize, GivesAKeyPartTheNodesThatItsKeysCanNeed) {
  // A description of 0 nodes could hold no keys, so the run must work out a number itself, here 9.
  describe(2, &FileRecord::records_built, 0);
  ASSERT_OK(reorganize_files({kReceivables}));
  EXPECT_EQ(described(2).records_built, 9);
  EXPECT_EQ(described(3).records_built, 13);
  expect_customers_whole();
}

TEST_F(Reorganize, BuildsTheSameBytesInAnyBatchSizeAndInPlace) {
  site.write("DATA/KVAR0102.DAT", "a key file of its own");
  ASSERT_OK(reorganize_files({kReceivables}));
  const std::string rebuilt = site.read(kFile);
  // The batch size may change only the way of working: each result is compared with the bytes of
  // the first run, which used the default.
  for (const int batch_size : {1, 7, 174}) {
    damage_keys();
    ASSERT_OK(reorganize_files({kReceivables, 1, batch_size}));
    EXPECT_EQ(site.read(kFile), rebuilt) << batch_size;
  }

  damage_keys();
  // A folder of this name keeps the copy of the second key from being created, which leads to the
  // question about room. The bytes asked for cover both key parts: 2336 + 3296 = 5632.
  std::filesystem::create_directory("DATA/KVAR0103.KEY");
  std::vector<int64_t> asked;
  ASSERT_OK(reorganize_files({kReceivables}, no_room_answer(true, asked)));
  EXPECT_THAT(asked, ElementsAre(16 * 146 + 16 * 206));
  EXPECT_EQ(site.read(kFile), rebuilt);
  EXPECT_FALSE(std::filesystem::exists("DATA/KVAR0102.KEY"));
  EXPECT_FALSE(std::filesystem::exists("DATA/KVAR0102.DAT"));
}

TEST_F(Reorganize, StartingOverLeavesTheKeysAndEndsTheWholeRun) {
  install_customers({"KVAR", "02"});
  patch(kKeyBase + 28, "Y", "DATA/KVAR0201.DAT");
  // A wrong node count gives the run something to correct in the dictionary, so the comparison
  // below would show a change saved too early.
  describe(2, &FileRecord::records_built, 1);
  const std::string before = site.read(kFile) + site.read(kDictionary);
  std::filesystem::create_directory("DATA/KVAR0102.KEY");
  std::vector<int64_t> asked;
  EXPECT_EQ(reorganize_files({{"ALL", "00"}}, no_room_answer(false, asked)),
            Result::no_room_for_keys);
  EXPECT_THAT(asked, testing::SizeIs(1)) << "the second company is not begun";
  EXPECT_EQ(site.read(kFile) + site.read(kDictionary), before);
  EXPECT_EQ(key_states({"KVAR", "02"}), "YN");
}

TEST_F(Reorganize, LeavesPartsMarkedDamagedWhenTheirCopyFails) {
  {
    // The first key part fits below this limit, and the second breaks off after 500 bytes. Both
    // must still read Y, so that neither is taken for whole, and a later run without the limit can
    // rebuild them.
    const FileSizeLimit limit(kSecondKeyBase + 500);
    EXPECT_EQ(reorganize_files({kReceivables}), Result::disk_full);
  }
  EXPECT_THAT(messages, ElementsAre(ShownMessage{{}, Result::disk_full, "KVAR0101.DAT"}));
  EXPECT_EQ(key_states(), "YY");
  ASSERT_OK(reorganize_files({kReceivables}));
  expect_customers_whole();
}

TEST_F(Reorganize, AKeyFileWhoseFolderIsUnknownEndsTheWorkOnItsCompany) {
  install_customers({"KVAR", "02"});
  patch(kKeyBase + 28, "Y", "DATA/KVAR0201.DAT");
  patch(kKeyBase + 28, "Y");
  {
    // The block ends the exclusive hold on the dictionary before the run needs it. Only the record
    // of key file 3 is written back.
    OpenFile file;
    FileDictionary dictionary;
    ASSERT_OK(open_file_dictionary(kReceivables, OpenMode::exclusive, file, dictionary));
    dictionary.find(3)->record.path_code = 40;
    ASSERT_OK(write_file_record(*dictionary.find(3), file));
  }
  const std::string before = site.read(kFile);
  // Number 00 takes in the companies of KVAR. The first one keeps its bytes and its damage mark,
  // the second is still repaired, and the error is returned all the same.
  EXPECT_EQ(reorganize_files({{"KVAR", "00"}}), Result::bad_description);
  EXPECT_THAT(messages, ElementsAre(ShownMessage{{}, Result::bad_description, "UTPATHTB.DAT"}));
  EXPECT_EQ(site.read(kFile), before);
  EXPECT_EQ(key_states({"KVAR", "02"}), "NN");
}

TEST_F(Reorganize, GoesOnWithTheNextCompanyAfterAFailure) {
  const CompanyId held{"KVAR", "02"};
  const CompanyId last{"KVGL", "03"};
  install_customers(held, 1);
  install_customers(last, 1);
  patch(kKeyBase + 28, "Y", "DATA/KVGL0301.DAT");
  // Ten bytes are less than the 12 of the header numbers, so the first company fails with
  // end_of_file. The second fails because its dictionary is held open.
  cut_at(10);
  OpenFile hold;
  ASSERT_OK(open_record_file(file_dictionary_file(held), OpenMode::shared, hold));

  // No company of KVAP is installed, and that counts as success. So does asking for file 7, which
  // leaves the damaged key as it is.
  EXPECT_OK(reorganize_files({{"KVAP", "00"}}));
  EXPECT_OK(reorganize_files({last, 7}));
  EXPECT_EQ(key_states(last), "YN");
  // Two companies fail, and the result is that of the first. The third is still put in order.
  EXPECT_EQ(reorganize_files({{"ALL", "00"}}), Result::end_of_file);
  EXPECT_THAT(messages, ElementsAre(ShownMessage{{}, Result::end_of_file, "KVAR0101.DAT"},
                                    ShownMessage{{}, Result::file_in_use, "USER/KVAR02FR.DAT"}));
  EXPECT_TRUE(is_sound(last, 1));
}

}  // namespace
}  // namespace korvo::test
