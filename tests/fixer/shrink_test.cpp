/*
 * Shrinks files of an inventory company and checks the records left, the header numbers and the
 * links in other files that point at moved records. The fixture leaves records 1, 3 and 7 in use
 * in files 1 and 2, so compacting turns those numbers into 1, 2 and 3, and the expected links
 * follow from that. Tests of a refused shrink take a picture of the files with all_files before
 * the call and compare it afterwards. Where a file has a key on a renumbered field,
 * reorganize_files must run before it is checked as sound.
 */
#include "fixer/shrink/shrink.h"

#include <gmock/gmock.h>

#include "core/records/operations.h"
#include "engines/reorganize/reorganize.h"
#include "fixer/diagnose/file_check.h"
#include "support/company.h"
#include "support/site.h"

namespace korvo::test {
namespace {

using namespace fixer;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::Pair;

const Company kInventory{Application::kvin, "01"};
const Company kOrders{Application::kvoe, "01"};
constexpr int kItems = 1;
constexpr int kSerials = 8;
constexpr int kCategories = 11;

class ShrinkTest : public SiteTest {
 protected:
  ShrinkTest() {
    install_company(kInventory.id(), R"(
file 1 length=32
  header 200:L
  fields 5:T4
  key 3 primary 5
file 2 length=24
  header 200:L
  fields 20:L
file 6
  fields 33:L 92:Y1
file 7
  fields 33:L
  key 15 secondary 33
file 8
  fields 33:L
file 9
  fields 33:L 47:L 48:T2
  key 16 primary 48
file 10
  fields 33:L 231:L
file 11
  fields 5:T4
file 12
  fields 34:L
)");
    // Each value tells the number its record had at first, so after a shrink I7 or 700 shows where
    // record 7 went.
    fill_with_gaps(kItems, [](int n) { return Fields{{5, "I" + std::to_string(n)}}; });
    fill_with_gaps(2, [](int n) { return Fields{{20, 100 * n}}; });
  }

  /// Leaves records 1, 3 and 7 in use.
  static void fill_with_gaps(int file, const std::function<Fields(int)>& fields_of) {
    // All seven are added before any is deleted, as a freed number would be given out again by the
    // next add.
    const OpenFile opened = open_file(kInventory.id(), file);
    for (int record = 1; record <= 7; ++record) add_record(opened, fields_of(record));
    for (const int record : {2, 4, 5, 6}) EXPECT_OK(delete_data_record(record, opened));
  }

  static void add(int file, const std::vector<Fields>& records,
                  const Company& company = kInventory) {
    const OpenFile opened = open_file(company.id(), file);
    for (const Fields& fields : records) add_record(opened, fields);
  }

  static std::vector<int32_t> values(int file, int field, const Company& company = kInventory) {
    std::vector<int32_t> found;
    for (const auto& [record, fields] : read_records(company.id(), file))
      found.push_back(get<int32_t>(fields.at(field)));
    return found;
  }

  // Holds names as well as bytes, so a comparison also notices a work file left behind or a file
  // that has gone.
  std::map<std::string, std::string> all_files() const {
    std::map<std::string, std::string> files;
    for (const char* folder : {"DATA", "USER"}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path()] = site.read(entry.path().string());
    }
    return files;
  }
};

TEST_F(ShrinkTest, CompactsAFileAndItsPairUnderTheirOwnHeaders) {
  // Marks the four bytes after the header's four counts, to show that each file of the pair keeps
  // its own header beyond those counts.
  for (const char* name : {"DATA/KVIN0101.DAT", "DATA/KVIN0102.DAT"})
    site.write(name, site.read(name).replace(16, 4, "KEEP"));
  const size_t file_count = all_files().size();

  ASSERT_OK(shrink_data_file({kInventory, kItems}).result);
  EXPECT_EQ(all_files().size(), file_count);
  // The first free record is 4, one past the size of 3, which is how a file with no gaps looks.
  for (const char* name : {"DATA/KVIN0101.DAT", "DATA/KVIN0102.DAT"})
    EXPECT_EQ(site.read(name).substr(0, 20), "\0\0\0\4\0\0\0\3\0\0\0\3\0\0\0\3KEEP"s);
  EXPECT_THAT(values(2, 20), ElementsAre(100, 300, 700));
  // File 2 has no key and is sound at once. File 1 has one, and is checked only after
  // reorganize_files.
  EXPECT_TRUE(is_sound(kInventory.id(), 2));

  ASSERT_OK(reorganize_files({kInventory.id()}));
  EXPECT_TRUE(is_sound(kInventory.id(), kItems));
  EXPECT_THAT(read_records(kInventory.id(), kItems),
              ElementsAre(Pair(1, Fields{{5, "I1"}}), Pair(2, Fields{{5, "I3"}}),
                          Pair(3, Fields{{5, "I7"}})));
}

TEST_F(ShrinkTest, AnEmptyPairIsLeftAsItIs) {
  const std::string pair = "DATA/KVIN0102.DAT";
  // A header with 1 as the first free record and zero for the other counts. The whole is 72 bytes,
  // three lengths of 24, and must come back byte for byte although file 1 beside it is compacted.
  const std::string empty = "\0\0\0\1"s + std::string(20, '\0') + std::string(6, '\xFF') +
                            std::string(18, '\0') + std::string(24, '\x1A');
  site.write(pair, empty);
  ASSERT_OK(shrink_data_file({kInventory, kItems}).result);
  EXPECT_EQ(site.read(pair), empty);
  EXPECT_EQ(site.read("DATA/KVIN0101.DAT").substr(0, 16), "\0\0\0\4\0\0\0\3\0\0\0\3\0\0\0\3"s);
}

TEST_F(ShrinkTest, AFileThatKeepsItsNumbersLosesOnlyItsEnd) {
  fill_with_gaps(kCategories, [](int n) { return Fields{{5, std::to_string(n)}}; });
  const auto records = read_records(kInventory.id(), kCategories);
  ASSERT_OK(shrink_data_file({kInventory, kCategories}).result);
  // Records 1, 3 and 7 stay where they are, so the gaps remain: the header still names 2 as free,
  // and the next add takes it.
  EXPECT_EQ(read_records(kInventory.id(), kCategories), records);
  // The first free record, those in use, the size and the highest in use.
  EXPECT_EQ(site.read("DATA/KVIN0111.DAT").substr(0, 16), "\0\0\0\2\0\0\0\3\0\0\0\7\0\0\0\7"s);
  EXPECT_EQ(add_record(open_file(kInventory.id(), kCategories), {{5, "new"}}), 2);

  OpenFile file;
  FileDictionary dictionary;
  ASSERT_OK(open_file_dictionary(kInventory.id(), OpenMode::shared, file, dictionary));
  EXPECT_EQ(dictionary.find(kCategories)->record.records_built, 7);
  ErrorTally tally;
  ASSERT_OK(check_data_file({kInventory, kCategories}, dictionary, {}, tally).result);
  EXPECT_EQ(tally.errors, 0);
}

TEST_F(ShrinkTest, RenumbersExactlyTheReferencesToKeptRecords) {
  fill_with_gaps(kSerials, [](int) { return Fields{{33, 3}}; });
  // Field 92 decides which file the link in 33 belongs to. Under 1 and 9 it follows file 1, so 7
  // becomes 3 and 3 becomes 2; under 5 it stays 7 until file 8 is shrunk.
  add(6, {{{33, 7}, {92, "\1"}}, {{33, 7}, {92, "\5"}}, {{33, 3}, {92, "\x09"}}});
  add(7, {{{33, 7}}});
  add(9, {{{33, 7}, {47, 3}, {48, "A"}}});
  // Only the last of these names a kept record that moves. Zero, a negative number, the deleted
  // record 4 and 8, which was never added, must all stay as they are.
  add(12, {{{34, 0}}, {{34, -3}}, {{34, 4}}, {{34, 8}}, {{34, 7}}});

  ASSERT_OK(shrink_data_file({kInventory, kItems}).result);
  EXPECT_THAT(values(6, 33), ElementsAre(3, 7, 2));
  EXPECT_THAT(values(9, 33), ElementsAre(3));
  EXPECT_THAT(values(9, 47), ElementsAre(2));
  EXPECT_THAT(values(12, 34), ElementsAre(0, -3, 4, 8, 3));
  // The key of file 9 is on field 48, which does not change. That of file 7 is on the renumbered
  // field 33, so its key parts no longer hold.
  EXPECT_TRUE(is_sound(kInventory.id(), 9));
  EXPECT_EQ(check_key_parts(kInventory.id(), 7, OpenMode::exclusive).result,
            Result::key_part_damaged);

  // Shrinking file 8 turns the remaining 7 in file 6 into 3. The first link, already 3, must not
  // be renumbered a second time by file 8's moves.
  for (const int file : {6, 7, kSerials}) ASSERT_OK(shrink_data_file({kInventory, file}).result);
  EXPECT_THAT(values(6, 33), ElementsAre(3, 3, 2));

  // Dependents that have no key parts any more.
  ASSERT_OK(shrink_data_file({kInventory, kItems}).result);
  ASSERT_OK(reorganize_files({kInventory.id()}));
  EXPECT_THAT(values(7, 33), ElementsAre(3));
  EXPECT_TRUE(is_sound(kInventory.id(), 7));
}

TEST_F(ShrinkTest, ReachesMoreCompaniesThanThereAreFileSlots) {
  write_templates("KVJC",
                  "file 10 records=1\n fields 192:L 8:Y1\nfile 13 records=1\n fields 192:L\n");
  write_templates("KVOE", "file 2 records=1\n fields 71:L\n");
  std::vector<Company> affected;
  for (int number = 10; number < 20; ++number) {
    for (const Application application : {Application::kvjc, Application::kvoe})
      install_company(affected.emplace_back(Company{application, std::to_string(number)}).id());
  }
  install_company(kOrders.id());
  // Taken after the loop because emplace_back may move the elements and leave earlier references
  // dangling.
  const Company &jobs = affected.front(), &orders = affected.back();
  add(10, {{{192, 7}, {8, "\x08"}}}, jobs);
  add(2, {{{71, 3}}}, orders);
  add(2, {{{71, 3}}}, kOrders);

  ASSERT_OK(shrink_data_file({kInventory, kItems, affected}).result);
  EXPECT_THAT(values(10, 192, jobs), ElementsAre(3));
  EXPECT_THAT(values(2, 71, orders), ElementsAre(2));
  // This company was not listed in affected, so its link keeps the old number 3.
  EXPECT_THAT(values(2, 71, kOrders), ElementsAre(3));
}

TEST_F(ShrinkTest, AFailureChangesNothing) {
  add(6, {{{33, 7}}});
  const auto before = all_files();
  const auto expect_failure = [&](Result expected, const ShrinkListener& listener = {}) {
    EXPECT_EQ(shrink_data_file({kInventory, kItems}, listener).result, expected);
    EXPECT_TRUE(all_files() == before);
  };
  for (const rlim_t bytes : {100, 200, 2000}) {  // The copy, a dependent, FR.DAT.
    const FileSizeLimit limit(bytes);
    expect_failure(Result::disk_full);
  }

  // Another station opens a dependent after it was checked.
  OpenFile held;
  expect_failure(Result::file_in_use, {[&](ShrinkStage stage) {
                   if (stage != ShrinkStage::copying) return;
                   EXPECT_OK(open_record_file("DATA/KVIN0112.DAT", OpenMode::shared, held));
                 }});
}

TEST_F(ShrinkTest, TakesTheRoomForItsWorkFilesBeforeItCopies) {
  add(6, {{{33, 7}}});
  const auto before = all_files();
  // The new file 1 takes 6 records of 32 bytes; less room fails before a record is copied.
  for (const rlim_t bytes : {20, 6 * 32 - 1}) {
    // One byte short of the 192 needed is already too little, and the copying stage must not be
    // reached.
    SCOPED_TRACE(bytes);
    const FileSizeLimit limit(bytes);
    std::vector<ShrinkStage> stages;
    const ShrinkOutcome outcome = shrink_data_file(
        {kInventory, kItems}, {[&](ShrinkStage stage) { stages.push_back(stage); }});
    EXPECT_EQ(outcome.result, Result::disk_full);
    EXPECT_THAT(outcome.file, testing::EndsWith("WORK00.DAT"));
    EXPECT_THAT(stages, ElementsAre(ShrinkStage::making_work_files));
    EXPECT_TRUE(all_files() == before);
  }
}

TEST_F(ShrinkTest, IsToldWhenAnotherStationShrinksACompanyInTheSameFolder) {
  // Plays the other station by creating the work file first. Its contents must survive the refused
  // shrink, and it is deleted at the end so that the next name is tried alone.
  const auto expect_told = [&](const std::string& held, const std::string& named) {
    SCOPED_TRACE(held);
    OpenFile other_station;
    ASSERT_OK(create_record_file(held, CreateMode::overwrite, other_station));
    ASSERT_OK(write_bytes(text_bytes("theirs"), 0, other_station));
    const auto before = all_files();
    const ShrinkOutcome outcome = shrink_data_file({kInventory, kItems});
    EXPECT_EQ(outcome.result, Result::shrink_in_folder);
    EXPECT_EQ(outcome.file, named);
    // Tells this refusal from that of a file with a wrong size, where passed_over is set.
    EXPECT_FALSE(outcome.passed_over);
    EXPECT_TRUE(all_files() == before);
    EXPECT_OK(delete_record_file(other_station));
  };
  // The work files are named alike for every company: the file, its pair and the numbers' list.
  for (const std::string work : {"WORK00.DAT", "WORK01.DAT", "WORKLIST.DAT"})
    expect_told("DATA/" + work, "DATA\\" + work);

  // That of a file which is a link lies where the link leads.
  const ScratchFolder other_disk;
  // A rename works only within one file system, so this folder merely stands for another disk; the
  // link is what matters.
  std::filesystem::rename("DATA/KVIN0101.DAT", other_disk.path("KVIN0101.DAT"));
  std::filesystem::create_symlink(other_disk.path("KVIN0101.DAT"), "DATA/KVIN0101.DAT");
  expect_told(other_disk.path("WORK00.DAT"), other_disk.path("WORK00.DAT"));
}

TEST_F(ShrinkTest, PassesOverAFileThatDoesNotEndWhereItsHeaderSays) {
  const std::string name = "DATA/KVIN0101.DAT", sound = site.read(name);
  // Byte 11 is the low byte of the third header number, the size. Three is below the highest
  // record in use, 7.
  const auto with_capacity = [&](char records) {
    return std::string(sound).replace(11, 1, 1, records);
  };
  // The last case ends after 233 bytes, which is not a whole number of 32-byte records.
  for (const std::string& damaged :
       {with_capacity(3), with_capacity(12), sound.substr(0, 7 * 32 + 9)}) {
    site.write(name, damaged);
    const auto before = all_files();
    const ShrinkOutcome outcome = shrink_data_file({kInventory, kItems});
    EXPECT_TRUE(!outcome.ok() && outcome.passed_over);
    EXPECT_TRUE(all_files() == before);
  }
}

}  // namespace
}  // namespace korvo::test
