/*
 * Backs up the fixture's company to a simulated drive and checks both the bytes on the disks and
 * what a restore makes of them. FileSizeLimit plays the full disk: a volume that reaches the limit
 * has to go on to the next disk. The fixture's callback inserts the disk asked for and sets its
 * room, so the list passed to back_up() decides where a file is split.
 */
#include "filemaint/backup/backup_fixture.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Backup = BackupFixture;

// The label and each header bear the run's stamp, which is another in the next run.
TEST_F(Backup, WritesALabelAndASlotForEachRecordInUse) {
  ASSERT_EQ(back_up(), RunEnd::complete);
  const std::string label = site.read("FLOPPY/BACKUP.KVX");
  ASSERT_EQ(label.size(), 10);
  EXPECT_EQ(label.substr(0, 2), "\1\0"s);
  const auto started = load<BigEndian<uint32_t>>(text_bytes(label).subspan(2)).value();
  EXPECT_NEAR(started, std::time(nullptr), 60);
  EXPECT_FALSE(fs::exists("FLOPPY/KVGL01PL.KVX"));
  for (const char* part : {"DS", "FR", "04"})
    EXPECT_EQ(volume(1, part).substr(12, 8), label.substr(2));

  const std::string slots = volume(1, "01");
  ASSERT_EQ(slots.size(), 61 * kSlot);
  // The header, high byte first: last record 60 (0x3C), capacity 80 (0x50), slot length 36 (0x24)
  // and 0 for no further disk, then the stamp.
  EXPECT_EQ(slots.substr(0, 20), "\0\0\0\x3C\0\0\0\x50\0\x24\0\0"s + label.substr(2));
  EXPECT_EQ(slots.substr(1 * kSlot, kSlot), "\0\0\0\0"s + accounts().substr(0, 32));
  // Deleted record 3 has no slot. Behind the header in slot 0, records 0 to 2 take slots 1 to 3,
  // so record 4 lands in slot 4.
  EXPECT_EQ(slots.substr(4 * kSlot, kSlot), "\0\0\0\4"s + accounts().substr(4 * 32, 32));
  EXPECT_EQ(table()[2].backup_size, (59 + 3) * kSlot);

  ASSERT_EQ(back_up(), RunEnd::complete);
  EXPECT_NE(site.read("FLOPPY/BACKUP.KVX").substr(2), label.substr(2));
}

TEST_F(Backup, CopiesTheCompanyDictionaryUpToItsLastRecord) {
  const std::string dictionary = site.read("USER/KVGL01DS.DAT");
  site.write("USER/KVGL01DS.DAT", dictionary + std::string(2 * 216, 'x'));
  ASSERT_EQ(back_up(kCompanyDictionaryCode), RunEnd::complete);
  ASSERT_EQ(restore(kCompanyDictionaryCode), RunEnd::complete);
  EXPECT_EQ(site.read("USER/KVGL01DS.DAT"), dictionary);
}

TEST_F(Backup, WritesTheLastSlotsOfAFullDiskAgainOnTheNext) {
  // The write of failed_slot breaks off after 7 bytes. With slot 23, record 22 is the last that
  // fits, but the header ends at 18 (0x12) and disk 2 starts with 19: the last four are written
  // again. With slot 4 only three records fit, so none counts, the header says -1 and disk 2
  // starts with record 0.
  const struct {
    size_t failed_slot;
    std::string header;
    char first_record_on_next;
  } cases[] = {
      {23, "\0\0\0\x12\0\0\0\x50\0\x24\0\2"s, 19},
      {4, "\xFF\xFF\xFF\xFF\0\0\0\x50\0\x24\0\2"s, 0},
      {1, "", 0},
  };
  const std::string records = accounts();
  for (const auto& [failed_slot, header, first_record] : cases) {
    SCOPED_TRACE(failed_slot);
    ASSERT_EQ(back_up(1, {failed_slot * kSlot + 7}), RunEnd::complete);
    EXPECT_EQ(volume(1, "01").substr(0, 12), header);
    EXPECT_EQ(volume(2, "01").substr(kSlot, 4), "\0\0\0"s + first_record);
    fs::remove("DATA/KVGL0101.DAT");
    ASSERT_EQ(restore(1, 2), RunEnd::complete);
    EXPECT_EQ(accounts(), records);
  }
}

TEST_F(Backup, ADiskMayFillAtTheStartOfALongWrite) {
  constexpr int kLength = 20'000;  // Thirteen slots go in one write.
  install_company(kLedger, ledger(30, kLength));
  for (int n = 1; n <= 30; ++n) add_record(open_file(kLedger, 1), {{5, "A"}, {6, n}});
  const std::string records = site.read("DATA/KVGL0101.DAT").substr(0, 33 * kLength);
  // Room for the header and thirteen slots exactly, so the second long write fails at its first
  // byte.
  ASSERT_EQ(back_up(1, {14 * (kLength + 4)}), RunEnd::complete);
  ASSERT_EQ(restore(1, 2), RunEnd::complete);
  EXPECT_TRUE(site.read("DATA/KVGL0101.DAT").starts_with(records));
}

TEST_F(Backup, KeepsAnEarlierBackupOfAFileThatCannotBeRead) {
  ASSERT_EQ(back_up(), RunEnd::complete);
  const std::string earlier = volume(1, "01");
  const auto expect_refusal = [&](Result message) {
    const BackupTable files = table();
    messages.clear();
    EXPECT_EQ(back_up_files({kLedger, "A:"}, files), RunEnd::incomplete);
    EXPECT_THAT(messages, shown(message, "KVGL0101.DAT"));
    EXPECT_EQ(volume(1, "01"), earlier);
  };
  {
    const OpenFile other_station = open_file(kLedger, 1);
    expect_refusal(Result::file_in_use);
  }
  fs::resize_file("DATA/KVGL0101.DAT", 40 * 32);
  // The file now ends after 40 records, though the dictionary has it built for 80.
  expect_refusal(Result::end_of_file);
  fs::remove("DATA/KVGL0101.DAT");
  expect_refusal(Result::not_found);
}

TEST_F(Backup, RefusesTheDisksThatItFilledButNotThoseOfAnEarlierBackup) {
  site.write("DISK3/BACKUP.KVX", "\1\0"s);
  std::vector<int> asked;
  const auto swap_disk = [&](int disk) {
    // Disk 1 is given again when 2 is asked for, and once more for 3. Both times it is refused and
    // the same number asked for again. Disk 3 has a label of an earlier backup and is taken, which
    // makes the requests 1, 2, 2, 3, 3.
    constexpr int kInserted[] = {1, 1, 2, 1, 3};
    insert(kInserted[asked.size()]);
    asked.push_back(disk);
    return true;
  };
  const std::string records = accounts();
  {
    const FileSizeLimit limit(28 * kSlot);
    ASSERT_EQ(back_up_files({kLedger, "A:", 1}, table(), {.ask_for_disk = swap_disk}),
              RunEnd::complete);
  }
  EXPECT_THAT(asked, testing::ElementsAre(1, 2, 2, 3, 3));
  EXPECT_THAT(messages,
              testing::Each(ShownMessage{Location::program, Result::wrong_disk, "BACKUP.KVX"}));
  ASSERT_EQ(restore(1, 3), RunEnd::complete);
  EXPECT_EQ(accounts(), records);
}

TEST_F(Backup, LeavesNoOutdatedFileOnADiskThatFilledBeforeItsTurn) {
  ASSERT_EQ(back_up(), RunEnd::complete);
  add_record(open_file(kLedger, 4), {{7, "Closing"}});
  // File 1 needs 61 slots and fills disk 1, so file 4 now goes to disk 2. If its volume from the
  // first run stayed on disk 1, the restore would find that one and bring back one entry instead
  // of two.
  ASSERT_EQ(back_up({}, {55 * kSlot}), RunEnd::complete);
  ASSERT_EQ(restore(4, 2), RunEnd::complete);
  EXPECT_EQ(read_records(kLedger, 4).size(), 2);
}

}  // namespace
}  // namespace korvo::test
