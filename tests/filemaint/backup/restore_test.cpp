/*
 * Spoils, mixes or withholds what a backup left, and checks that a restore brings the files back
 * or leaves the company as it was. The tests back up the fixture's company, change live files or
 * disks, and restore. A company_files() snapshot taken just before shows whether a refused restore
 * changed anything. Messages pile up until they are cleared, so they are cleared before a step
 * whose messages count. Some tests also leave the record of an interrupted commit, which a restore
 * of the whole company clears.
 */
#include <fstream>
#include <functional>
#include <set>

#include "core/dictionary/path_table.h"
#include "core/records/recovery.h"
#include "filemaint/backup/backup_fixture.h"
#include "harness/mount_point.h"
#include "harness/records.h"
#include "harness/transfers.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class Restore : public BackupFixture {
 protected:
  /// Installs the company anew, with one account.
  static void reinstall(const std::string& source) {
    install_company(kLedger, source);
    add_record(open_file(kLedger, 1), {{5, "LIVE"}, {6, 1}});
  }

  // The records come back from the backup, the keys do not: each key part must hold a header that
  // fits its slot and says damaged. fewest_nodes catches a part that was built too small for the
  // capacity.
  void expect_damaged_key_parts_where_the_dictionary_says(int32_t fewest_nodes) {
    const OpenFile file = open_file(kLedger, 1);
    for (const Slot part : file_slot(file).key_slots) {
      KeyFileHeader header;
      ASSERT_OK(read_record(header, 0, part));
      EXPECT_TRUE(header.fits(file_slot(part).record_length));
      EXPECT_EQ(header.state, KeyState::damaged);
      EXPECT_GE(header.total_nodes, fewest_nodes);
    }
  }

  // The fixture installs no layouts, so a backup made before this call has no volume for them.
  std::string give_layouts() {
    fs::copy_file("FILES/KVGL00PL.DAT", "USER/KVGL01PL.DAT");
    return site.read("USER/KVGL01PL.DAT");
  }
};

TEST_F(Restore, BuildsAFileForItsBackedUpCapacity) {
  const std::string records = accounts();
  ASSERT_EQ(back_up(), RunEnd::complete);
  // The backup was made for a capacity of 80. A live file built for 10 is too small for the 60
  // records that come back, and one for 200 is larger than needed. In both cases the dictionary
  // must end at 80.
  for (const int live_capacity : {10, 200}) {
    SCOPED_TRACE(live_capacity);
    reinstall(ledger(live_capacity));
    ASSERT_EQ(restore(1), RunEnd::complete);
    EXPECT_EQ(accounts(), records);
    EXPECT_EQ(dictionary().find(1)->record.records_built, 80);
    expect_damaged_key_parts_where_the_dictionary_says(17);
  }
}

TEST_F(Restore, WritesEachPartOfAFileOnce) {
  reinstall(ledger(4'000));
  // With some 128,000 bytes of records, writing the data file twice would go far beyond the 1,024
  // bytes of slack allowed below.
  ASSERT_OK(write_bytes(text_bytes(std::string(4'000 * 32, 'x')), 32, open_file(kLedger, 1)));
  ASSERT_EQ(back_up(), RunEnd::complete);
  const Transfers transfers;
  ASSERT_EQ(restore(1), RunEnd::complete);
  // Beside the data file and FR.DAT, only the commit's record is written.
  const size_t restored =
      site.read("DATA/KVGL0101.DAT").size() + site.read("USER/KVGL01FR.DAT").size();
  EXPECT_LT(transfers.since().bytes_written, restored + 1'024);
}

TEST_F(Restore, TheDictionaryStaysTrueOfTheLiveFilesThatDoNotComeBack) {
  // File 1 takes 61 slots and disk 1 has room for 55, so a restore that gets only disk 1 stops in
  // the middle of the file.
  ASSERT_EQ(back_up({}, {55 * kSlot}), RunEnd::complete);
  reinstall(ledger(200));
  {
    fs::rename("DATA", "MOVED");
    fs::create_directory("DATA");
    OpenFile file;
    FileDictionary moved;
    ASSERT_OK(open_file_dictionary(kLedger, OpenMode::exclusive, file, moved));
    // The live dictionary now places the files in MOVED, the backed-up one in DATA. The block ends
    // before the restore, which lets go of the exclusively opened dictionary.
    for (FileDescription& each : moved.files) each.record.path_code = get_path_code("MOVED\\");
    ASSERT_OK(save_file_dictionary(kLedger, moved, file));
  }
  const auto before = company_files();
  EXPECT_EQ(restore({}, 1), RunEnd::incomplete);  // Quit in the middle of file 1.
  // company_files() looks in USER and DATA alone, so is_sound has to answer for file 1 in MOVED.
  EXPECT_EQ(company_files(), before);
  EXPECT_TRUE(is_sound(kLedger, 1));

  site.write("USER/KVGL01FR.DAT", "ruined");
  fs::rename("MOVED", "DATA");
  // FR.DAT comes back alone. It was backed up when file 1 had a capacity of 80, but the live file
  // was built for 200, and the two must still agree.
  EXPECT_EQ(restore(kFileDictionaryCode), RunEnd::complete);
  EXPECT_TRUE(is_sound(kLedger, 1));
}

TEST_F(Restore, AfterAConversionTheDictionaryAndTheDataComeBackTogetherOrNotAtAll) {
  const std::string records = accounts();
  ASSERT_EQ(back_up({}, {55 * kSlot}), RunEnd::complete);
  // Live records are now 48 bytes long, those in the backup 32. File 1 alone does not fit the live
  // dictionary and is refused, while a whole restore brings its own dictionary along.
  reinstall(ledger(80, 48));
  const auto converted = company_files();

  EXPECT_EQ(restore(1, 2), RunEnd::incomplete);
  EXPECT_THAT(messages, shown(Result::bad_backup_file, "KVGL0101.KVX"));
  EXPECT_EQ(restore({}, 1), RunEnd::incomplete);
  EXPECT_EQ(company_files(), converted);

  ASSERT_EQ(restore({}, 2), RunEnd::complete);
  EXPECT_EQ(accounts(), records);
  expect_damaged_key_parts_where_the_dictionary_says(17);
}

TEST_F(Restore, ADamagedVolumeIsNamedAndChangesNothing) {
  ASSERT_EQ(back_up(), RunEnd::complete);
  const std::string sound = volume(1, "01");
  // Overwrites bytes in a copy without changing its length. A header holds, high byte first, the
  // last record in bytes 0 to 3, the capacity in 4 to 7, the slot length in 8 and 9 and the next
  // disk in 10 and 11. So 0x3B in byte 3 claims that record 59 is the last where the slots run to
  // 60, and 0x28 in byte 9 claims slots of 40 bytes instead of 36.
  const auto with = [&](size_t offset, const std::string& bytes) {
    return std::string(sound).replace(offset, bytes.size(), bytes);
  };
  // From slot 4 on, a slot has the number of its record, as the header makes up for the missing
  // record 3. Slot 60 thus turns from record 60 into 81 (0x51), one beyond the capacity of 80, and
  // slot 9 from record 9 into 2, which may not follow 8.
  const std::map<std::string, std::string> volumes = {
      {"empty", ""},
      {"cut short", sound.substr(0, sound.size() - 1)},
      {"header never written", with(0, std::string(12, '\0'))},
      {"too few slots", with(3, "\x3B")},
      {"too many slots", with(0, "\x7F")},
      {"vast capacity", with(4, "\x7F")},
      {"vast capacity in record 0", with(kSlot + 12, "\x7F")},
      {"slot length", with(9, "\x28")},
      {"continued on a far disk", with(11, "\7")},
      {"no record 0", with(kSlot + 3, "\1")},
      {"record beyond the capacity", with(60 * kSlot + 3, "\x51")},
      {"negative record", with(9 * kSlot, "\x80")},
      {"records out of order", with(9 * kSlot + 3, "\2")},
  };
  const auto before = company_files();
  for (const auto& [fault, bytes] : volumes) {
    SCOPED_TRACE(fault);
    messages.clear();
    site.write("FLOPPY/KVGL0101.KVX", bytes);
    EXPECT_EQ(restore(1), RunEnd::incomplete);
    EXPECT_THAT(messages, shown(Result::bad_backup_file, "KVGL0101.KVX"));
    EXPECT_EQ(company_files(), before);
  }
}

// A restore takes the files of one backup run, and refuses a disk that holds those of two: it says
// which file is of another run and changes nothing. A backup made without stamps is judged by
// nothing but its files, whatever its headers hold behind their twelve bytes.
TEST_F(Restore, TakesTheFilesOfOneBackupRunAlone) {
  const auto company = company_files();
  const std::string records = accounts();
  // Removes what a row added, then rewrites the rest, so that each row starts from the same
  // company. The loop runs over a copy of the list and may remove files as it goes.
  const auto put_company_back = [&] {
    for (const auto& [name, bytes] : company_files()) {
      if (!company.contains(name)) fs::remove(name);
    }
    for (const auto& [name, bytes] : company) site.write(name, bytes);
  };
  // Cuts the label down to the 2 bytes before its stamp and puts the last 8 bytes of each volume
  // where its stamp was. The size test passes over the label.
  const auto remove_stamps = [&](std::initializer_list<int> disks) {
    for (const int disk : disks) {
      drive.insert(disk);
      fs::resize_file("FLOPPY/BACKUP.KVX", 2);
      // The writer of that format leaves there what its buffer held last: the end of a record.
      for (const auto& file : fs::directory_iterator("FLOPPY")) {
        const std::string name = file.path();
        std::string bytes = site.read(name);
        if (bytes.size() > 20) site.write(name, bytes.replace(12, 8, bytes, bytes.size() - 8));
      }
    }
  };
  const auto disk_files = [&](int disk) {
    std::map<std::string, std::string> files;
    for (const auto& file : fs::directory_iterator(fs::path(drive.path(disk, "")).parent_path()))
      files[file.path().filename()] = site.read(file.path().string());
    return files;
  };
  struct Row {
    const char* disks;
    std::function<void()> make;
    int disks_made;
    Result refusal = Result::ok;  ///< Nothing for a restore that is whole.
    std::string named{};
  };
  // A volume older than its label is refused as earlier_backup, one newer than its label as
  // other_backup. When file 1 is backed up again alone, the label takes the new stamp while
  // KVGL01DS.KVX keeps the old one, which gives earlier_backup.
  const Row rows[] = {
      {"a second run stopped at a file that another station holds",
       [&] {
         // The second run writes a new label and the volumes before file 4, then finds file 4
         // held, so KVGL0104.KVX is still that of the first run.
         back_up();
         add_record(open_file(kLedger, 4), {{7, "Later"}});
         const OpenFile other_station = open_file(kLedger, 4);
         back_up();
       },
       1, Result::earlier_backup, "KVGL0104.KVX"},
      {"the label of an earlier run beside the files of a later one",
       [&] {
         back_up();
         const std::string earlier_label = site.read("FLOPPY/BACKUP.KVX");
         back_up();
         site.write("FLOPPY/BACKUP.KVX", earlier_label);
       },
       1, Result::other_backup, "KVGL01DS.KVX"},
      {"a later run of file 1 alone",
       [&] {
         back_up();
         back_up(1);
       },
       1, Result::earlier_backup, "KVGL01DS.KVX"},
      {"disk 2 of another run",
       [&] {
         back_up({}, {55 * kSlot});
         const std::string other_label = site.read(drive.path(2, "BACKUP.KVX"));
         back_up({}, {55 * kSlot});
         site.write(drive.path(2, "BACKUP.KVX"), other_label);
       },
       2, Result::other_backup, "BACKUP.KVX"},
      {"a label whose stamp is damaged",
       [&] {
         back_up();
         // Byte 9 is the last of the stamp. A change there must be reported as a label that cannot
         // be read, not as the label of another run.
         site.write("FLOPPY/BACKUP.KVX", site.read("FLOPPY/BACKUP.KVX").replace(9, 1, "?"));
       },
       1, Result::label_not_read, "BACKUP.KVX"},
      {"a backup made without stamps",
       [&] {
         back_up({}, {55 * kSlot});
         remove_stamps({1, 2});
       },
       2},
      {"one without stamps whose file 4 ends in bytes that pass for a stamp",
       [&] {
         // The 16 characters fill the entry's text field, so the volume ends in 00001303 and
         // remove_stamps() copies just that to bytes 12 to 19. As the label has no stamp, those
         // bytes must not count as one.
         add_record(open_file(kLedger, 4), {{7, "Payment 00001303"}});
         back_up();
         remove_stamps({1});
         ASSERT_EQ(volume(1, "04").substr(12, 8), "00001303");
       },
       1},
      {"one without stamps whose disk 2 is of a later run",
       [&] {
         back_up({}, {55 * kSlot});
         const auto first_disk = disk_files(1);
         // Once the stamps are gone, only their contents can tell the two runs apart, and the
         // deletion makes these differ.
         EXPECT_OK(delete_data_record(60, open_file(kLedger, 1)));
         back_up({}, {55 * kSlot});
         for (const auto& [name, bytes] : first_disk) site.write(drive.path(1, name), bytes);
         remove_stamps({1, 2});
       },
       2, Result::bad_backup_file, "KVGL0101.KVX"},
      {"layouts that an earlier run left beside a run without them",
       [&] {
         // The second run has no layouts and leaves the first run's volume of them on the disk. It
         // is no part of the later run, so the restore is complete and shows no message.
         give_layouts();
         back_up();
         fs::remove("USER/KVGL01PL.DAT");
         back_up();
       },
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.disks);
    put_company_back();
    row.make();
    const auto before = company_files();
    messages.clear();
    int asked = 0;
    // A second request for a disk counts as the user quitting, so a restore that turns a disk down
    // comes to an end.
    const auto each_disk_once = [&](int disk) {
      if (disk <= asked || disk > row.disks_made) return false;
      insert(asked = disk);
      return true;
    };
    const RunEnd end = restore_files({kLedger, "A:"}, {.ask_for_disk = each_disk_once});
    if (row.refusal != Result::ok) {
      EXPECT_NE(end, RunEnd::complete);
      EXPECT_THAT(messages, shown(row.refusal, row.named));
      EXPECT_EQ(company_files(), before);
    } else {
      EXPECT_EQ(end, RunEnd::complete);
      EXPECT_THAT(messages, testing::IsEmpty());
      // Only file 1 is compared, because a row that restores may have added an entry to file 4.
      EXPECT_EQ(accounts(), records);
    }
  }
}

TEST_F(Restore, AFileThatLacksItsStartOrItsMiddleIsRefused) {
  // At 25 slots a disk, the 61 slots of file 1 go over three disks. Without its piece on disk 1
  // the file lacks its start, without that on disk 2 its middle.
  ASSERT_EQ(back_up(1, {25 * kSlot, 25 * kSlot}), RunEnd::complete);
  const auto before = company_files();
  for (const int disk : {1, 2}) {
    SCOPED_TRACE(disk);
    messages.clear();
    const std::string piece = volume(disk, "01");
    fs::remove(drive.path(disk, "KVGL0101.KVX"));
    EXPECT_EQ(restore(1, 3), RunEnd::incomplete);
    EXPECT_THAT(messages, shown(Result::bad_backup_file, "KVGL0101.KVX"));
    EXPECT_EQ(company_files(), before);
    site.write(drive.path(disk, "KVGL0101.KVX"), piece);
  }

  ASSERT_EQ(back_up(1, {25 * kSlot, kSlot}), RunEnd::complete);  // Disk 2 takes nothing.
  EXPECT_EQ(restore(1, 3), RunEnd::complete);
}

// The old files stay until the end, so the room needed is that of every new file so far, on the
// disk of each, and of FR.DAT, which is written anew at the end.
TEST_F(Restore, WithoutRoomForAFileNothingIsRestoredAndNoFurtherDiskIsAskedFor) {
  ASSERT_EQ(back_up({}, {55 * kSlot}), RunEnd::complete);  // File 1 goes on to disk 2.
  const size_t dictionaries =
      site.read("USER/KVGL01DS.DAT").size() + site.read("USER/KVGL01FR.DAT").size();
  const size_t file = site.read("DATA/KVGL0101.DAT").size();
  const std::string here = mount_point_of(".");
  const std::string heading = "For KVGL0101.DAT and the files before it, with KVGL01FR.DAT:\n";
  for (const bool is_linked : {false, true}) {
    SCOPED_TRACE(is_linked);
    // TMPDIR is set before the scratch folder is made so that the folder can lie on another mount
    // than the test's own files.
    const ScratchVariable tmpdir("TMPDIR", "/dev/shm");
    const ScratchFolder other_disk;
    if (is_linked) {
      if (mount_point_of(other_disk.path()) == here) GTEST_SKIP() << "one disk holds both";
      fs::copy_file("DATA/KVGL0101.DAT", other_disk.path("KVGL0101.DAT"));
      fs::remove("DATA/KVGL0101.DAT");
      fs::create_symlink(other_disk.path("KVGL0101.DAT"), "DATA/KVGL0101.DAT");
    }
    const auto before = company_files();
    messages.clear();
    int last_disk = 0;
    std::set<RestoreState> states;
    const RestoreDialogue dialogue{
        .ask_for_disk =
            [&](int disk) {
              insert(last_disk = disk);
              return true;
            },
        .on_progress = [&](int, RestoreState state) { states.insert(state); }};
    const FileSizeLimit limit(3000);  // Room for the dictionaries, not for file 1.
    EXPECT_EQ(restore_files({kLedger, "A:"}, dialogue), RunEnd::incomplete);
    // On one mount the sizes are added up in one line. With file 1 behind a link to another mount,
    // each mount gets a line of its own and the message says which is short.
    EXPECT_THAT(messages, shown(Result::restore_needs_room,
                                is_linked ? heading + std::to_string(file) + " bytes on " +
                                                mount_point_of(other_disk.path()) + "\n" +
                                                std::to_string(dictionaries) + " bytes on " + here +
                                                "\nThe first of these disks has too little room."
                                          : heading + std::to_string(dictionaries + file) +
                                                " bytes on " + here));
    EXPECT_EQ(last_disk, 1);
    EXPECT_FALSE(states.contains(RestoreState::restored));
    EXPECT_EQ(company_files(), before);
  }
}

TEST_F(Restore, AFileThatIsNotOnTheDiskIsNamed) {
  ASSERT_EQ(back_up(), RunEnd::complete);
  fs::remove("FLOPPY/KVGL0104.KVX");
  const auto before = company_files();
  // Asked for a disk 2, the user quits at once, or gives disk 1 again and then quits.
  for (const int same_disk_given : {0, 1}) {
    SCOPED_TRACE(same_disk_given);
    messages.clear();
    int asked = 0;
    // Disk 2 is never inserted. With same_disk_given at 1, the first request for it returns true
    // with disk 1 still in the drive, and the second returns false. Both rounds must end in the
    // same single message.
    const auto swap_disk = [&](int disk) {
      if (disk == 1) insert(disk);
      return disk == 1 || asked++ < same_disk_given;
    };
    EXPECT_EQ(restore_files({kLedger, "A:"}, {.ask_for_disk = swap_disk}), RunEnd::incomplete);
    EXPECT_THAT(messages, shown(Result::backup_file_missing, "KVGL0104.KVX"));
    EXPECT_EQ(company_files(), before);
  }
}

// As where the disk that it leads to is not mounted. The restore makes no file in its place.
TEST_F(Restore, ADataFileWhoseLinkLeadsNowhereIsNamedWithWhereItLeads) {
  ASSERT_EQ(back_up(), RunEnd::complete);
  const std::string lies = fs::absolute("GONE/KVGL0104.DAT");
  fs::remove("DATA/KVGL0104.DAT");
  fs::create_symlink(lies, "DATA/KVGL0104.DAT");
  const auto before = company_files();
  EXPECT_EQ(restore(), RunEnd::incomplete);
  EXPECT_THAT(messages, shown(Result::link_to_nothing, "DATA/KVGL0104.DAT -> " + lies));
  EXPECT_EQ(company_files(), before);
  // Reads the link itself, which a restored file renamed into its place would have replaced.
  EXPECT_EQ(fs::read_symlink("DATA/KVGL0104.DAT"), lies);
}

// The way out of a data folder that is a link to a disk lost for good, as message 53 gives it:
// delete the link, then restore. The folder is made where the location names it.
TEST_F(Restore, ADataFolderWhoseLinkLeadsNowhereComesBackOnceTheLinkIsDeleted) {
  const std::string records = accounts();
  const auto entries = read_records(kLedger, 4);
  ASSERT_EQ(back_up(), RunEnd::complete);
  const std::string lies = fs::absolute("GONE");
  fs::remove_all("DATA");
  fs::create_directory_symlink(lies, "DATA");
  EXPECT_EQ(restore(), RunEnd::incomplete);
  EXPECT_THAT(messages, shown(Result::link_to_nothing, "DATA -> " + lies));

  messages.clear();
  fs::remove("DATA");
  EXPECT_EQ(restore(), RunEnd::complete);
  EXPECT_THAT(messages, testing::IsEmpty());
  // symlink_status does not follow links, so this holds for a real folder and not for a link to
  // one.
  EXPECT_TRUE(fs::is_directory(fs::symlink_status("DATA")));
  EXPECT_EQ(accounts(), records);
  EXPECT_EQ(read_records(kLedger, 4), entries);
  EXPECT_TRUE(is_sound(kLedger, 4));
}

// A change that waited in a data folder whose disk is then lost for good: once its link is deleted
// the change cannot be judged, and the restore that the messages advise puts the company back
// and clears it.
TEST_F(Restore, AChangeThatWaitedOnALostDiskIsClearedByTheRestore) {
  const std::string records = accounts();
  ASSERT_EQ(back_up(), RunEnd::complete);
  for (const char* file : {"KVGL0101", "KVGL0104"})
    fs::copy_file("DATA/" + std::string(file) + ".DAT", "DATA/" + std::string(file) + ".NEW");
  const std::string record = record_path(commit_record_file());
  leave_record(record, {entry_of("DATA/KVGL0101.NEW", "DATA/KVGL0101.DAT"),
                        entry_of("DATA/KVGL0104.NEW", "DATA/KVGL0104.DAT")});
  fs::rename("DATA", "LOST");
  fs::create_directory_symlink(fs::absolute("GONE"), "DATA");
  EXPECT_EQ(finish_interrupted_commits(Telling::tell), Result::link_to_nothing);

  // With the link in place the answer was link_to_nothing. Once it is deleted, the files that the
  // record names are simply missing, and the change counts as stranded.
  fs::remove("DATA");
  messages.clear();
  EXPECT_EQ(finish_interrupted_commits(Telling::tell), Result::commit_stranded);
  {
    const ReplacingStrandedCommits replacing;
    EXPECT_EQ(restore(), RunEnd::complete);
  }
  EXPECT_FALSE(fs::exists(record));
  EXPECT_EQ(accounts(), records);
  messages.clear();
  EXPECT_EQ(finish_interrupted_commits(Telling::tell), Result::ok);
}

TEST_F(Restore, BringsBackMoreFilesThanTheSlotsCouldHoldWithTheirWorkFiles) {
  // There is one file for each slot, so holding every file together with its work file would take
  // twice as many slots. No file has a key, so no key part comes back marked damaged and the files
  // can be compared byte for byte.
  std::string source;
  for (int file = 1; file <= kFileSlotCount; ++file)
    source += "file " + std::to_string(file) + " Book records=4\n fields 7:T16\n";
  install_company(kLedger, source);
  for (int file = 1; file <= kFileSlotCount; ++file)
    add_record(open_file(kLedger, file), {{7, "Book " + std::to_string(file)}});
  ASSERT_EQ(back_up(), RunEnd::complete);
  const auto backed_up = company_files();
  install_company(kLedger, source);

  EXPECT_EQ(restore(), RunEnd::complete);
  EXPECT_THAT(messages, testing::IsEmpty());
  EXPECT_EQ(company_files(), backed_up);
}

TEST_F(Restore, KeepsTheLayoutsThatABackupLacks) {
  // This backup is made before the layouts. A whole restore passes over them and is complete,
  // while a restore of the layouts alone finds nothing to bring back. The live ones stay both
  // times.
  ASSERT_EQ(back_up(), RunEnd::complete);
  const std::string layouts = give_layouts();
  EXPECT_EQ(restore(), RunEnd::complete);
  EXPECT_EQ(restore(kLayoutsCode), RunEnd::incomplete);
  EXPECT_EQ(site.read("USER/KVGL01PL.DAT"), layouts);
}

TEST_F(Restore, FindsLayoutsOnALaterDisk) {
  const std::string layouts = give_layouts();
  // A 216-byte dictionary record and its 4-byte number take 220 bytes, so disk 1 has room for
  // three such slots. The layouts end up behind it, and the restore must go on to disk 2 to find
  // them.
  ASSERT_EQ(back_up({}, {3 * 220}), RunEnd::complete);
  fs::remove("USER/KVGL01PL.DAT");
  EXPECT_EQ(restore(kLayoutsCode, 2), RunEnd::complete);
  EXPECT_EQ(site.read("USER/KVGL01PL.DAT"), layouts);
}

TEST_F(Restore, GoesOnAfterDamagedLayoutsButIsNotComplete) {
  const std::string layouts = give_layouts();
  ASSERT_EQ(back_up(), RunEnd::complete);
  // A damaged layouts volume must not keep back file 4, which is missing from the live data and
  // has to be restored.
  fs::resize_file("FLOPPY/KVGL01PL.KVX", 100);
  fs::remove("DATA/KVGL0104.DAT");
  EXPECT_EQ(restore(), RunEnd::incomplete);
  EXPECT_THAT(messages, shown(Result::bad_backup_file, "KVGL01PL.KVX"));
  EXPECT_EQ(site.read("USER/KVGL01PL.DAT"), layouts);
  EXPECT_TRUE(is_sound(kLedger, 4));
}

TEST_F(Restore, BringsBackOnlyTheDictionaryThatIsMissingBeforeTheUserIsSure) {
  ASSERT_EQ(back_up(), RunEnd::complete);
  // Live records are now 48 bytes long, so the backup's FR.DAT would not fit them. Only the
  // missing DS.DAT may come back, and as it is the same in both installations, the files end as
  // they were before it was removed.
  reinstall(ledger(80, 48));
  const auto before = company_files();
  fs::remove("USER/KVGL01DS.DAT");
  EXPECT_EQ(restore_missing_dictionaries({kLedger, "A:"}), RunEnd::complete);
  EXPECT_EQ(company_files(), before);
}

// A restore of one file is a restore of that file: a change of the whole company that was cut
// short, whether its record can be read whole or not, waits until the whole company is restored.
TEST_F(Restore, OneFileDoesNotClearAChangeOfTheWholeCompany) {
  ASSERT_EQ(back_up(), RunEnd::complete);
  const std::string record = record_path(commit_record_file());
  // With 0 the record stays whole; 60 and 120 cut it to that many bytes. The restore of the whole
  // company that ends each round puts the files back for the next one.
  for (const uintmax_t cut : {uintmax_t{0}, uintmax_t{60}, uintmax_t{120}}) {
    SCOPED_TRACE(cut);
    for (const char* file : {"DATA/KVGL0101", "DATA/KVGL0104"}) {
      fs::copy_file(file + ".DAT"s, file + ".NEW"s);
      std::ofstream(file + ".NEW"s, std::ios::app) << "changed";
    }
    {
      // File 1 is in place, and file 4's new contents are lost.
      host::CommitRecord made;
      ASSERT_TRUE(
          made.begin(
                  record, record + ".TMP",
                  {.companies = {"KVGL01"}, .folders = {fs::absolute("DATA") / ""}},
                  {entry_of(fs::absolute("DATA/KVGL0101.NEW"), fs::absolute("DATA/KVGL0101.DAT")),
                   entry_of(fs::absolute("DATA/KVGL0104.NEW"), fs::absolute("DATA/KVGL0104.DAT"))},
                  {}, {}, nullptr)
              .ok());
      ASSERT_TRUE(made.complete().ok());
      made.keep();
    }
    fs::rename("DATA/KVGL0101.NEW", "DATA/KVGL0101.DAT");
    fs::remove("DATA/KVGL0104.NEW");
    if (cut != 0) fs::resize_file(record, cut);
    const Result waiting = cut != 0 ? Result::record_unreadable : Result::commit_stranded;
    EXPECT_EQ(finish_interrupted_commits(Telling::tell), waiting);

    // Between them the two restores bring back both files that the record names, and still it
    // stays. It takes a restore without a code to clear it.
    for (const int code : {1, 4}) {
      const ReplacingStrandedCommits replacing;
      EXPECT_EQ(restore(code), RunEnd::complete);
      EXPECT_TRUE(fs::exists(record)) << code;
    }
    EXPECT_EQ(finish_interrupted_commits(Telling::tell), waiting);
    {
      const ReplacingStrandedCommits replacing;
      EXPECT_EQ(restore(), RunEnd::complete);
    }
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(finish_interrupted_commits(Telling::tell), Result::ok);
    messages.clear();
  }
}

}  // namespace
}  // namespace korvo::test
