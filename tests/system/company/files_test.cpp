/*
 * Drives the utilities that move a company's files (7), initialize them (8) and move its programs
 * (9) through a scripted terminal, then compares the screen with what lies on disk. A test
 * installs a ledger company from a short text description, launches a utility, types its answers
 * and reads dictionary or data records back. The answers in an `enter` list go to successive
 * prompts, so a prompt added to a utility shifts the ones that follow.
 */
#include <numeric>

#include "installation.h"

namespace korvo::test {
namespace {

using LocationTest = InstallationTest;
using InitializeTest = InstallationTest;

TEST_F(LocationTest, DataFilesGoByTheirOwnNumbers) {
  install_company(kLedger, masters({1, 3, 4, 8, 20, 40, 98}));
  Terminal terminal(launch_utility(7));
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", "", "R"}));
  EXPECT_TRUE(terminal.row_shows(10, "40│KVGL0140.DAT│Master40")) << terminal.picture();
  EXPECT_LACKS(terminal, "Master20");
  ASSERT_TRUE(enter(terminal, {"R", "2"}));
  EXPECT_TRUE(terminal.row_shows(10, "Master1"));
  EXPECT_TRUE(terminal.row_shows(23, "/62R"));

  // An empty folder entry repeats the folder given last, so 98 and 99 go to FLOPPY without its
  // being named again, while the N leaves 4 in DATA.
  ASSERT_TRUE(enter(terminal, {"3", "FLOPPY", "Y", "98", "", "Y", "99", "", "Y", "4", "", "N"}));
  ASSERT_TRUE(terminal.press(kUp));
  for (const int file : {1, 3, 4, 40, 98, 99})
    EXPECT_EQ(folder_of(file_record(file).path_code),
              file == 3 || file >= 98 ? "FLOPPY\\" : "DATA\\");

  // A moves the files whatever folder they are in: 1 comes from DATA, 98 and 99 from FLOPPY.
  ASSERT_TRUE(enter(terminal, {"", "A", "USER", "Y", "Q"}));
  for (const int file : {1, 98, 99}) EXPECT_EQ(folder_of(file_record(file).path_code), "USER\\");
}

TEST_F(LocationTest, AFailedSaveIsShownAndChangesNothing) {
  install_company(kLedger);
  Launch launch = launch_utility(7);
  // The limit holds for the launched program alone; the company was installed before and is
  // complete.
  launch.file_size_limit = 1000;
  Terminal terminal(launch);
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", "", "A", "FLOPPY", "Y", "Q"}));
  EXPECT_SHOWS(terminal, "KVGL01FR.DAT");
  EXPECT_EQ(folder_of(file_record(1).path_code), "DATA\\");
}

TEST_F(LocationTest, TheMenuAndTheProgramsThatExistMove) {
  install_company(kLedger, "programs 3 9\n" + masters({1}));
  Terminal terminal(launch_utility(9));
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", "", "FLOPPY", "N"}));
  EXPECT_EQ(ds_record<ProgramLocationRecord>(1).folders[0], 0);
  ASSERT_TRUE(enter(terminal, {"", "Y"}));

  ProgramLocationRecord expected;
  for (const int program : {0, 3, 9}) expected.folders[program] = get_path_code("FLOPPY\\");
  // The whole array is compared, so a change to an entry other than 0, 3 and 9 fails the test too.
  EXPECT_EQ(ds_record<ProgramLocationRecord>(1).folders, expected.folders);
  ASSERT_TRUE(enter(terminal, {"KVGL", ""}));
  EXPECT_TRUE(terminal.row_shows(6, "FLOPPY\\"));
}

TEST_F(InitializeTest, WarnsOfAnyBuiltFileAndLeavesNoMasterOut) {
  install_company(kLedger, masters({1, 50}) + "file 98 Last records=0\n  fields 5:T20\n");
  add_record(open_file(kLedger, 50), {{5, "Kept"}});
  Terminal terminal(launch_utility(8));
  // File 98 has records=0, so there is nothing built to warn of.
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", "", "98"}));
  EXPECT_LACKS(terminal, "Warning:");
  ASSERT_TRUE(enter(terminal, {"Y", "", "I", "", ""}));  // The application is offered again.
  EXPECT_SHOWS(terminal, "company 01 in application KVGL.  Initializing an existing");
  ASSERT_TRUE(enter(terminal, {"N"}));
  EXPECT_SHOWS(terminal, "File(s) Not Initialized");
  EXPECT_EQ(read_records(kLedger, 50).size(), 1U);

  ASSERT_TRUE(enter(terminal, {"", "I", "KVGL", "", "Y"}));
  // The 3 are files 1, 50 and 98; the last counts although it has records=0.
  EXPECT_SHOWS(terminal, "( 3 ) Files Initialized");
  EXPECT_TRUE(read_records(kLedger, 50).empty());
}

TEST_F(InitializeTest, OffersEveryMasterButNoKeyFile) {
  std::vector<int> numbers(97);
  std::iota(numbers.begin(), numbers.end(), 1);
  // The key line comes right after the description of 97, the last master, and so belongs to it.
  install_company(kLedger, masters(numbers) + "  key 98 primary 5\n");
  Terminal terminal(launch_utility(8));
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", ""}));
  for (const int number : numbers) EXPECT_SHOWS(terminal, format_to_buffer("%2d-Mast", number));
  for (const char* refused : {"98", "99", "0"}) {
    ASSERT_TRUE(enter(terminal, {refused}));
    EXPECT_TRUE(terminal.row_shows(23, "/62R")) << refused;
  }
  ASSERT_TRUE(enter(terminal, {"97"}));
  EXPECT_SHOWS(terminal, "reinitialize file 97 for company 01");
  ASSERT_TRUE(enter(terminal, {"Y"}));
  EXPECT_SHOWS(terminal, "1 File Initialized");
}

TEST_F(InitializeTest, AFileThatFailsStopsTheRunAndEveryFileKeepsItsRecords) {
  install_company(kLedger, masters({1, 2, 3}));
  add_record(open_file(kLedger, 1), {{5, "Kept"}});
  // File 2 stays open to the end of the test, which stops the run between files 1 and 3.
  const OpenFile other_station = open_file(kLedger, 2);
  add_record(other_station, {{5, "Kept"}});
  Terminal terminal(launch_utility(8));
  ASSERT_TRUE(enter(terminal, {"I", "KVGL", "", "Y"}));
  EXPECT_SHOWS(terminal, "The file is in use");
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_SHOWS(terminal, "Select- Quit");
  // The whole output is searched and not just the last screen, which no longer shows what the run
  // printed.
  EXPECT_THAT(terminal.received(), testing::Not(testing::HasSubstr("KVGL0103")));
  EXPECT_THAT(terminal.received(), testing::Not(testing::HasSubstr("Complete")));
  // File 1 comes before the one that fails, yet its record must still be there.
  EXPECT_EQ(read_records(kLedger, 1).size(), 1U);
  EXPECT_EQ(read_records(kLedger, 2).size(), 1U);
}

}  // namespace
}  // namespace korvo::test
