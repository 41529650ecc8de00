/*
 * Runs the backup and restore utility (13) against a company of two data files and checks both the
 * screen and the bytes that are left. A folder serves as the drive, and a disk is changed while
 * the program waits at a prompt. Failures come from strace, which makes chosen system calls on one
 * file fail, and from a limit on file size that spreads a backup over several disks. Tests of
 * refused or broken restores take a snapshot of the company's files first and compare it at the
 * end, so that a half-made change or a leftover file shows.
 */
#include "core/records/operations.h"
#include "harness/mount_point.h"
#include "support/company.h"
#include "support/drive.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;

class BackupProgram : public SiteTest {
 protected:
  BackupProgram() {
    install_company(kLedger,
                    "file 1 Accounts records=200 length=64\n fields 5:T8 6:L\n"
                    " key 2 primary 5\nfile 4 Entries\n fields 7:T16\n");
    const OpenFile accounts = open_file(kLedger, 1);
    for (int n = 1; n <= 150; ++n) add_record(accounts, {{5, "A" + std::to_string(n)}, {6, n}});
    add_record(open_file(kLedger, 4), {{7, "Opening"}});
  }

  /// The program, with strace making `fault` happen to `file` and to no other.
  Launch with_fault_on(const std::string& file, const std::string& fault) {
    Launch program = launch_utility(13);
    // With -P strace acts only on calls that touch this path, so the when= count in a fault counts
    // calls on this file alone.
    program.prefix = {"strace", "-o", "/dev/null", "-P", site.path(file), "-e", "inject=" + fault};
    return program;
  }

  /// File 1 then takes three disks.
  Launch with_small_disks() {
    Launch program = launch_utility(13);
    program.file_size_limit = 4000;
    return program;
  }

  /// The company's dictionaries and data files, and whatever a run leaves beside them.
  std::map<std::string, std::string> company_files() const {
    std::map<std::string, std::string> files;
    for (const char* folder : {"USER", "DATA"}) {
      for (const auto& file : fs::directory_iterator(folder)) {
        // Files whose names begin with UTCONFIG are left out, so a change to them does not count
        // as a change to the company.
        if (!file.path().filename().string().starts_with("UTCONFIG"))
          files[file.path()] = site.read(file.path().string());
      }
    }
    return files;
  }

  void back_up_all() {
    Terminal terminal(launch_utility(13));
    ASSERT_TRUE(enter(terminal, {"B", "KVGL", "01", "A:", "A", "Y", ""}));
    ASSERT_TRUE(terminal.shows("Backup Process Complete")) << terminal.picture();
  }

  // Does what an operator does at a disk prompt: swap, then Enter. The check comes before the
  // swap, because a file that the program still held open would belong to a disk that is no longer
  // there. On failure neither the disk nor the key is touched.
  testing::AssertionResult change_disk(Terminal& terminal, int disk) {
    if (Drive::is_held_by(std::to_string(terminal.process_id())))
      return testing::AssertionFailure() << "a file is open on the drive";
    drive.insert(disk);
    return terminal.press(kEnter);
  }

  // Constructed after the base class and before the constructor's body, so the drive is there when
  // the company is installed, and it goes before the site does.
  Drive drive;
};

TEST_F(BackupProgram, ALostCompanyComesBackFromSeveralDisks) {
  const auto accounts = read_records(kLedger, 1);
  const std::string dictionaries = site.read("USER/KVGL01DS.DAT") + site.read("USER/KVGL01FR.DAT");
  {
    Terminal terminal(with_small_disks());
    ASSERT_TRUE(enter(terminal, {"B", "KVGL", "01", "A:", "A", "Y"}));
    for (const int disk : {1, 2, 3}) {
      ASSERT_TRUE(terminal.row_shows(3, "Disk #" + std::to_string(disk))) << terminal.picture();
      ASSERT_TRUE(change_disk(terminal, disk));
    }
    EXPECT_TRUE(terminal.row_shows(11, "<== Backup Complete.")) << terminal.picture();
    EXPECT_EQ(terminal.row(23), "Backup Process Complete");
  }
  for (const char* file : {"USER/KVGL01DS", "USER/KVGL01FR", "DATA/KVGL0101", "DATA/KVGL0104"})
    fs::remove(file + std::string(".DAT"));

  Terminal terminal(launch_utility(13));
  // Disk 3 is still in the drive when the restore begins, which is why the first Enter is refused.
  // The company's dictionary is gone by then, so the list of files can come only from disk 1.
  ASSERT_TRUE(enter(terminal, {"R", "KVGL", "01", "A:", ""}));
  EXPECT_TRUE(terminal.shows("not the backup disk")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  ASSERT_TRUE(change_disk(terminal, 1));
  EXPECT_TRUE(terminal.row_shows(11, "Accounts")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"A", "Y"}));
  for (const int disk : {1, 2, 3}) {
    ASSERT_TRUE(terminal.row_shows(22, "KVGL/01 Disk #" + std::to_string(disk)))
        << terminal.picture();
    ASSERT_TRUE(change_disk(terminal, disk));
  }
  // The restore lists the files a row lower than the backup does: file 4, on row 11 there, is on
  // row 12 here. Choice A leaves row 10 unrestored.
  EXPECT_TRUE(terminal.row_shows(10, "<== Not Restored.")) << terminal.picture();
  EXPECT_TRUE(terminal.row_shows(12, "<== Restoration Complete."));
  EXPECT_EQ(terminal.row(23), "Restoration Process Complete");
  ASSERT_TRUE(terminal.press(kEnter));
  // What is left to do, in the order of the operations guide.
  EXPECT_TRUE(terminal.shows("KVGL01??.DAT")) << terminal.picture();
  EXPECT_TRUE(terminal.shows("Run Reorganize Data Files")) << terminal.picture();
  EXPECT_TRUE(terminal.shows("run Relink Files (Utilities 14) next")) << terminal.picture();

  EXPECT_EQ(site.read("USER/KVGL01DS.DAT") + site.read("USER/KVGL01FR.DAT"), dictionaries);
  EXPECT_EQ(read_records(kLedger, 1), accounts);
  EXPECT_TRUE(is_sound(kLedger, 4));
}

TEST_F(BackupProgram, EscapeLeavesAtTheFirstDiskAndAtOneThatWasRefused) {
  Terminal terminal(with_small_disks());
  ASSERT_TRUE(enter(terminal, {"B", "KVGL", "01", "A:", "A", "Y"}));
  ASSERT_TRUE(terminal.press(kEscape));
  EXPECT_EQ(terminal.cursor(), (Position{20, 23}));
  EXPECT_FALSE(terminal.shows("Please Label"));
  EXPECT_TRUE(fs::is_empty("FLOPPY"));

  ASSERT_TRUE(enter(terminal, {"1", "Y", ""}));
  const std::string first_half = site.read("FLOPPY/KVGL0101.KVX");
  // At the second disk Escape does not leave yet: disk 1 is still in the drive and is refused, and
  // only the Escape after that message goes back to the menu. The part already written must stay
  // as it was.
  ASSERT_TRUE(terminal.press(kEscape));
  EXPECT_TRUE(terminal.shows("not the backup disk")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  ASSERT_TRUE(terminal.press(kEscape));
  EXPECT_TRUE(terminal.row_shows(22, "Restore")) << terminal.picture();
  EXPECT_THAT(terminal.received(), testing::Not(testing::HasSubstr("Complete")));
  EXPECT_EQ(site.read("FLOPPY/KVGL0101.KVX"), first_half);
}

TEST_F(BackupProgram, NothingIsCompleteWithoutItsHeaderOnTheDisk) {
  // when=2 lets the first call of its kind on the file succeed and fails the second, so the backup
  // breaks off with part of the file's work done. A failed write and a failed flush must both keep
  // the word Complete from being sent.
  for (const char* fault : {"pwrite64:error=ENOSPC:when=2", "fsync:error=ENOSPC:when=2"}) {
    Terminal terminal(with_fault_on("FLOPPY/KVGL0104.KVX", fault));
    ASSERT_TRUE(enter(terminal, {"B", "KVGL", "01", "A:", "4", "Y", ""}));
    EXPECT_TRUE(terminal.shows("KVGL0104.KVX")) << fault << terminal.picture();
    ASSERT_TRUE(terminal.press(kEnter));
    EXPECT_THAT(terminal.received(), testing::Not(testing::HasSubstr("Complete")));
  }
}

TEST_F(BackupProgram, ARestoreWithoutRoomNamesTheFileAndChangesNothing) {
  back_up_all();
  // Makes the company differ from its backup, so that a restore that went through in part would
  // show in the comparison.
  add_record(open_file(kLedger, 4), {{7, "Later"}});
  const auto before = company_files();

  // The old files and the new ones share the disk until the end: another disk would not do.
  const size_t needed = site.read("USER/KVGL01DS.DAT").size() +
                        site.read("USER/KVGL01FR.DAT").size() +
                        site.read("DATA/KVGL0101.DAT").size();
  Terminal terminal(with_fault_on("DATA/KVGL0101.NEW", "fallocate:error=ENOSPC"));
  ASSERT_TRUE(enter(terminal, {"R", "KVGL", "01", "A:", "A", "Y", ""}));
  EXPECT_TRUE(terminal.shows("not enough room on the disk for the restore")) << terminal.picture();
  EXPECT_TRUE(terminal.shows("For KVGL0101.DAT and the files before it, with KVGL01FR.DAT:"))
      << terminal.picture();
  EXPECT_TRUE(terminal.shows(std::to_string(needed) + " bytes on " + mount_point_of(".")))
      << terminal.picture();
  EXPECT_FALSE(terminal.shows("another")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  EXPECT_THAT(terminal.received(), testing::Not(testing::HasSubstr("Complete")));
  // A KVGL0101.NEW left behind would show as an extra name in the map.
  EXPECT_EQ(company_files(), before);
}

TEST_F(BackupProgram, AFileThatIsNotOnTheDiskIsNamed) {
  back_up_all();
  fs::remove("FLOPPY/KVGL0104.KVX");
  const std::string entries = site.read("DATA/KVGL0104.DAT");

  Terminal terminal(launch_utility(13));
  ASSERT_TRUE(enter(terminal, {"R", "KVGL", "01", "A:", "A", "Y", ""}));
  ASSERT_TRUE(terminal.row_shows(22, "Disk #2")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {""}));  // Disk 1 is still in the drive.
  EXPECT_TRUE(terminal.shows("The backup file is not on this disk")) << terminal.picture();
  EXPECT_TRUE(terminal.shows("KVGL0104.KVX")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  ASSERT_TRUE(terminal.row_shows(22, "Disk #2")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"Q"}));
  EXPECT_TRUE(terminal.row_shows(12, "<== Not Restored.")) << terminal.picture();
  // File 1 was found on disk 1, but as file 4 is still missing, the restore may not call even that
  // one complete.
  EXPECT_THAT(terminal.received(), testing::Not(testing::HasSubstr("Complete")));
  EXPECT_EQ(site.read("DATA/KVGL0104.DAT"), entries);
}

// A dictionary whose link leads to a disk that is not mounted is not taken for one that the backup
// must bring back: the restore stops at the company, naming the link, and makes nothing there. A
// backup tells of the company as every program that uses it does.
TEST_F(BackupProgram, ADictionaryWhoseLinkLeadsNowhereIsNamedAndNothingIsMadeInItsPlace) {
  back_up_all();
  const std::string lies = fs::absolute("GONE/KVGL01DS.DAT");
  fs::remove("USER/KVGL01DS.DAT");
  fs::create_symlink(lies, "USER/KVGL01DS.DAT");
  const auto before = company_files();
  for (const auto& [operation, told] :
       {std::pair{"R", "A link leads to nothing"},
        {"B", "The company's dictionary is on a disk that is not"}}) {
    SCOPED_TRACE(operation);
    Terminal terminal(launch_utility(13));
    ASSERT_TRUE(enter(terminal, {operation, "KVGL", "01"}));
    EXPECT_TRUE(terminal.shows(told)) << terminal.picture();
    EXPECT_TRUE(terminal.shows("USER/KVGL01DS.DAT -> " + lies)) << terminal.picture();
    EXPECT_EQ(company_files(), before);
    // The map holds contents by name, so it would not tell where a link leads; the link is checked
    // apart.
    EXPECT_EQ(fs::read_symlink("USER/KVGL01DS.DAT"), lies);
  }
}

// A second backup to the disk stops at a file that it cannot find, and leaves the first backup's
// file of it beside its own of the others. A restore from that disk names that file as one that the
// second did not take, and changes nothing.
TEST_F(BackupProgram, ARestoreRefusesADiskWithFilesOfTwoBackups) {
  back_up_all();
  add_record(open_file(kLedger, 1), {{5, "LATE"}, {6, 151}});
  add_record(open_file(kLedger, 4), {{7, "Later"}});
  // The file is out of DATA only while the second backup runs. That backup takes file 1 anew and
  // stops at file 4, so KVGL0104.KVX on the disk is still the first backup's.
  fs::rename("DATA/KVGL0104.DAT", "KVGL0104.DAT");
  {
    Terminal terminal(launch_utility(13));
    ASSERT_TRUE(enter(terminal, {"B", "KVGL", "01"}));
    ASSERT_TRUE(terminal.shows("KVGL0104.DAT")) << terminal.picture();
    ASSERT_TRUE(enter(terminal, {"", "A:", "A", "Y", ""}));
    ASSERT_TRUE(terminal.shows("not found")) << terminal.picture();
  }
  fs::rename("KVGL0104.DAT", "DATA/KVGL0104.DAT");
  const auto before = company_files();

  Terminal terminal(launch_utility(13));
  ASSERT_TRUE(enter(terminal, {"R", "KVGL", "01", "A:", "A", "Y", ""}));
  EXPECT_TRUE(terminal.shows("This file was left by an earlier backup than disk 1's"))
      << terminal.picture();
  EXPECT_TRUE(terminal.shows("KVGL0104.KVX")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  EXPECT_TRUE(terminal.row_shows(22, "Select-")) << terminal.picture();
  EXPECT_THAT(terminal.received(), testing::Not(testing::HasSubstr("Complete")));
  EXPECT_EQ(company_files(), before);
}

// A backup is of one state of the company. While it waits for a disk in the middle of its last
// file, each program of another station that would replace a file already on the backup is refused
// and changes nothing; once the backup has ended, such a program runs.
TEST_F(BackupProgram, NoProgramReplacesAFileThatIsOnABackupUntilItEnds) {
  // The sizes are turned round from the fixture's: file 1 is now small enough to fit on disk 1 and
  // file 4 long enough to be split, so the wait for disk 2 falls in file 4.
  install_company(kLedger,
                  "file 1 Accounts records=20 length=64\n fields 5:T8 6:L\n key 2 primary 5\n"
                  "file 4 Entries records=200 length=64\n fields 7:T16\n");
  {
    const OpenFile accounts = open_file(kLedger, 1);
    for (const char* number : {"A1", "A2", "A3"}) add_record(accounts, {{5, number}, {6, 1}});
    ASSERT_OK(delete_data_record(1, accounts));
    const OpenFile entries = open_file(kLedger, 4);
    for (int n = 1; n <= 150; ++n) add_record(entries, {{7, "E" + std::to_string(n)}});
  }
  back_up_all();
  // The earlier backup becomes drive B of the other station, for its restore to read, and the
  // backup under test gets an empty folder.
  fs::rename("FLOPPY", "EARLIER");
  fs::create_directory("FLOPPY");
  const auto company = [&] {
    std::string files;
    for (const char* name : {"USER/KVGL01DS", "USER/KVGL01FR", "DATA/KVGL0101", "DATA/KVGL0104"})
      files += site.read(name + std::string(".DAT"));
    return files;
  };
  const std::string before = company();
  const auto at_another_station = [&](Launch program) {
    program.environment["TERMNO"] = "5";
    program.environment["DRIVE_B"] = "EARLIER";
    return program;
  };
  // The lists of keys live as long as the array because they are written inside its own braces; an
  // initializer_list copied in from elsewhere could point to an array that is gone.
  const struct {
    const char* program;
    Launch launched;
    std::initializer_list<std::string> keys;
  } programs[] = {
      {"Shrink", at_another_station(launch("KVFX0002.EXE")), {"S", "KVGL", "01", "1", "Y"}},
      {"Initialize", at_another_station(launch_utility(8)), {"S", "KVGL", "01", "1", "Y"}},
      {"Restore", at_another_station(launch_utility(13)), {"R", "KVGL", "01", "B:", "1", "Y", ""}},
  };

  Terminal backup(with_small_disks());
  ASSERT_TRUE(enter(backup, {"B", "KVGL", "01", "A:", "A", "Y"}));
  ASSERT_TRUE(change_disk(backup, 1));
  ASSERT_TRUE(backup.row_shows(3, "Disk #2")) << backup.picture();
  EXPECT_TRUE(backup.row_shows(11, "<== Backing Up")) << backup.picture();
  // All three aim at file 1, which is already whole on disk 1, while the backup itself is in file
  // 4. Their keys run on past the refusal, so the message is looked for in all the output and not
  // on the last screen.
  for (const auto& [name, launched, keys] : programs) {
    SCOPED_TRACE(name);
    Terminal other(launched);
    ASSERT_TRUE(enter(other, keys));
    EXPECT_THAT(other.received(), testing::HasSubstr("The file is in use")) << other.picture();
    EXPECT_THAT(other.received(), testing::Not(testing::HasSubstr("Complete")));
    EXPECT_EQ(company(), before);
  }
  for (const int disk : {2, 3}) ASSERT_TRUE(change_disk(backup, disk));
  EXPECT_EQ(backup.row(23), "Backup Process Complete");
  ASSERT_TRUE(backup.press(kEnter));

  // The same program with the same keys goes through now that the backup has ended, so what
  // stopped it before was the backup and not its entries.
  Terminal other(programs[1].launched);
  ASSERT_TRUE(enter(other, programs[1].keys));
  EXPECT_TRUE(other.shows("1 File Initialized")) << other.picture();
}

TEST_F(BackupProgram, PagesThroughTheFilesAndRefusesWhatIsNotThere) {
  std::string source;
  for (int file = 1; file <= 12; ++file)
    source += "file " + std::to_string(file) + " Book" + std::to_string(file) + "\n fields 5:T16\n";
  install_company(kLedger, source);

  Terminal terminal(launch_utility(13));
  ASSERT_TRUE(enter(terminal, {"B", "KVGL", "02"}));
  EXPECT_TRUE(terminal.shows("KVGL02DS.DAT")) << terminal.picture();
  // The empty entry closes the message. B: is refused as a drive, and the name of a folder is
  // taken in its place.
  ASSERT_TRUE(enter(terminal, {"", "01", "B:"}));
  EXPECT_TRUE(terminal.row_shows(23, "0/63")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"FLOPPY"}));
  for (const char* choice : {"P", "13", "0", "X"}) {
    ASSERT_TRUE(enter(terminal, {choice}));
    EXPECT_TRUE(terminal.row_shows(23, "0/62")) << choice << terminal.picture();
  }
  for (const char* top : {"Book10", "Drive Set"}) {
    ASSERT_TRUE(enter(terminal, {"R"}));
    EXPECT_TRUE(terminal.row_shows(8, top)) << terminal.picture();
  }
  // File 11 is chosen while the first page shows, and the list must turn to the page that holds
  // it: Book10 on row 8, so Book11 on row 9.
  ASSERT_TRUE(enter(terminal, {"11", "Y", ""}));
  EXPECT_THAT(terminal.row(9), testing::MatchesRegex(" 11.*Book11.* 260 .*<== Backup Complete."));
}

}  // namespace
}  // namespace korvo::test
