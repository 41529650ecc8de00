/*
 * Follows a company's files from installation on: making them with utility 4, sizing them with 5,
 * initializing them with 8, and what the screen says when a file, folder or disk is missing. Each
 * test types entries into a program and then checks the screen, the files in the site's folders,
 * or both. An empty entry either accepts what a field offers or closes a message. The tests use
 * the shared installation fixture under a second name, and the file names in them are relative to
 * the working directory.
 */
#include "core/dictionary/current_company.h"
#include "installation.h"

namespace korvo::test {
namespace {

using CompanyDataTest = InstallationTest;

TEST_F(CompanyDataTest, ANewUserInstallsSizesAndInitializesACompany) {
  Terminal terminal(launch_utility(4));
  ASSERT_TRUE(enter(terminal, {"I", "kvgl", "01", "Acme Ltd", "1 Main St", "", "", "", "555"}));
  EXPECT_SHOWS(terminal, "KVGL00FR│03.01");
  EXPECT_SHOWS(terminal, "KVGLSCFM│N/A");
  // A folder may be given as an environment variable: $QPROGS ends up as PROGS/ in the record.
  ASSERT_TRUE(enter(terminal, {"Ledger", "DATA", "$QPROGS", "Y"}));
  EXPECT_EQ(ds_record<CompanyRecord>(0).telephone, "555");
  EXPECT_EQ(folder_of(ds_record<ProgramLocationRecord>(1).folders[0]), "PROGS/");
  EXPECT_EQ(console_company("KVGL"), "01");

  // P5 and P8 go straight on to utilities 5 and 8 in the same terminal. The empty company entry
  // relies on the 01 that was kept for the console above.
  ASSERT_TRUE(enter(terminal, {"P5", "S", "KVGL", "", "200", "", "", "", "", "", "", "", "Y"}));
  ASSERT_TRUE(enter(terminal, {"P8", "I", "KVGL", ""}));
  EXPECT_LACKS(terminal, "Warning:");
  ASSERT_TRUE(enter(terminal, {"Y"}));
  EXPECT_SHOWS(terminal, "( 8 ) Files Initialized");
  EXPECT_SHOWS(terminal, "KVGL0109.DAT  Complete.");
  EXPECT_EQ(file_record(1).records_built, 200);
  EXPECT_EQ(file_record(10).records_built, 41);
  EXPECT_EQ(file_record(8).records_built, 2400);
  add_record(open_file(kLedger, 1), {{5, "100"}, {8, "Cash"}});
  EXPECT_TRUE(is_sound(kLedger, 1));
}

TEST_F(CompanyDataTest, InstallRefusesBadEntriesAndWritesNothingWithoutAYes) {
  install_company(kLedger);
  OpenFile other_station;
  // Held until the test ends, this exclusive open is what makes company 01 fail with another
  // message number than 00 and 1 do.
  ASSERT_OK(open_record_file("USER/KVGL01DS.DAT", OpenMode::exclusive, other_station));
  // The folder exists, so $LONG can be refused only for its length: 5 + 47 = 52 characters once
  // the variable is replaced, though just five are typed.
  const std::string long_folder = "DATA/" + std::string(47, 'L');
  std::filesystem::create_directory(long_folder);
  Launch launch = launch_utility(4);
  launch.environment["LONG"] = long_folder;
  Terminal terminal(launch);

  ASSERT_TRUE(enter(terminal, {"I", "KVXX"}));
  EXPECT_SHOWS(terminal, "KVXX00DS.DAT");
  ASSERT_TRUE(enter(terminal, {"", "KVGL"}));
  const auto refuses = [&](const std::string& entry, std::string_view message) {
    EXPECT_TRUE(enter(terminal, {entry}));
    EXPECT_TRUE(terminal.row_shows(23, message)) << entry << terminal.picture();
  };
  refuses("00", "/62R");
  refuses("1", "/62R");
  refuses("01", "/59R");
  ASSERT_TRUE(enter(terminal, {"02", "Forgotten"}));
  ASSERT_TRUE(terminal.press(kUp + kUp));
  ASSERT_TRUE(enter(terminal, {"02"}));
  EXPECT_LACKS(terminal, "Forgotten");
  ASSERT_TRUE(enter(terminal, {"", "", "", "", "", "", ""}));
  refuses("NOWHERE", "/40R");
  refuses("$LONG", "/40R");
  ASSERT_TRUE(enter(terminal, {"DATA"}));
  refuses("NOWHERE", "/62R");
  ASSERT_TRUE(enter(terminal, {"PROGS", "N"}));
  EXPECT_SHOWS(terminal, "Select- Quit");
  EXPECT_FALSE(std::filesystem::exists("USER/KVGL02FR.DAT"));
}

TEST_F(CompanyDataTest, AFailureBehindTheStatusLineIsShown) {
  // A damaged path table stops the installation, and no dictionary may be left that would make the
  // company look installed.
  site.write("USER/UTPATHTB.DAT", "cut");
  Terminal terminal(launch_utility(4));
  ASSERT_TRUE(
      enter(terminal, {"I", "KVGL", "01", "", "", "", "", "", "", "", "DATA", "PROGS", "Y"}));
  EXPECT_SHOWS(terminal, "UTPATHTB.DAT");
  EXPECT_FALSE(std::filesystem::exists("USER/KVGL01DS.DAT"));
}

// As when a disk that the company's files are linked to is not mounted, with or without a folder
// to mount it on, or a link on the way to them is on it.
TEST_F(CompanyDataTest, ACompanyWhoseDictionaryLeadsNowhereIsNotTakenForANewOne) {
  namespace fs = std::filesystem;
  const std::string gone = site.path("GONE/KVGL01DS.DAT");
  const std::string empty = site.path("EMPTY/KVGL01DS.DAT");
  fs::create_directories(site.path("EMPTY"));
  fs::create_directories(site.path("HOP"));
  fs::create_symlink(gone, site.path("HOP/KVGL01DS.DAT"));
  const std::string hop = site.path("HOP/KVGL01DS.DAT");
  // The three links differ in where they break: in a folder that is not there, in a folder that is
  // there but lacks the file, and at a second link, which is then the one to be named.
  const struct {
    std::string link, named;  ///< The link in USER, and the one that the message names.
  } cases[] = {{gone, "USER/KVGL01DS.DAT -> " + gone},
               {empty, "USER/KVGL01DS.DAT -> " + empty},
               {hop, hop + " -> "}};
  for (const auto& [link, named] : cases) {
    SCOPED_TRACE(link);
    fs::create_symlink(link, "USER/KVGL01DS.DAT");
    Terminal terminal(launch_utility(4));
    ASSERT_TRUE(enter(terminal, {"I", "KVGL", "01"}));
    EXPECT_SHOWS(terminal, "The company's dictionary is on a disk that is not there.");
    EXPECT_SHOWS(terminal, named);
    ASSERT_TRUE(terminal.press(kEnter));
    EXPECT_EQ(terminal.cursor(), (Position{3, 17}));
    EXPECT_FALSE(fs::exists("USER/KVGL01FR.DAT"));
    // Creating the file through the link would succeed in EMPTY, since its folder exists, and
    // would put a dictionary where the disk belongs.
    EXPECT_FALSE(fs::exists(gone) || fs::exists(empty));
    fs::remove("USER/KVGL01DS.DAT");
  }

  fs::create_symlink(gone, "USER/KVGL01DS.DAT");
  for (const auto& [program, choice] : {std::pair{4, "C"}, {8, "I"}, {12, "R"}}) {
    Terminal terminal(launch_utility(program));
    ASSERT_TRUE(enter(terminal, {choice, "KVGL", "01"}));
    EXPECT_SHOWS(terminal, "on a disk that is not there");
    EXPECT_LACKS(terminal, "not installed");
  }
}

// Where the files are made, it is no help to be told that they exist only once they are made.
TEST_F(CompanyDataTest, AFileNotFoundWhereFilesAreMadeIsToldWithoutThatAdvice) {
  namespace fs = std::filesystem;
  install_company(kLedger);
  const struct {
    std::function<void()> lose;
    int program;
    std::initializer_list<std::string> entries;
    const char* named;
  } cases[] = {
      {[] { fs::rename("DATA", "DATA.gone"); }, 8, {"I", "KVGL", "", "Y"}, "DATA\\KVGL0101.DAT"},
      {[&] {
         fs::rename("USER/UTPATHTB.DAT", "UTPATHTB.DAT");
         fs::create_symlink(site.path("GONE/UTPATHTB.DAT"), "USER/UTPATHTB.DAT");
       },
       4,
       {"I", "KVGL", "02", "", "", "", "", "", "", "", "USER", "PROGS", "Y"},
       "UTPATHTB.DAT"},
  };
  // The cases run in order and build on each other: the first leaves DATA renamed, so the second
  // has to give USER as its data folder.
  for (const auto& [lose, program, entries, named] : cases) {
    SCOPED_TRACE(named);
    lose();
    Terminal terminal(launch_utility(program));
    ASSERT_TRUE(enter(terminal, entries));
    EXPECT_SHOWS(terminal, "The file or its folder was not found.");
    EXPECT_SHOWS(terminal, named);
    EXPECT_SHOWS(terminal, "Specify Data Location (Utilities 7)");
    EXPECT_LACKS(terminal, "Initialize Data Files (Utilities 8)");
  }
}

TEST_F(CompanyDataTest, TheApplicationTableIsPutOnTheDisk) {
  Launch launch = launch_utility(4);
  // The fault can show only if the program flushes the table with fsync and heeds the result;
  // without that call the installation would go through.
  launch.prefix = {"strace",
                   "-o",
                   "/dev/null",
                   "-P",
                   site.path("USER/UTAPPLTB.DAT"),
                   "-e",
                   "inject=fsync:error=ENOSPC"};
  Terminal terminal(launch);
  ASSERT_TRUE(
      enter(terminal, {"I", "KVGL", "01", "", "", "", "", "", "", "", "DATA", "PROGS", "Y"}));
  EXPECT_SHOWS(terminal, "The disk is full");
  EXPECT_SHOWS(terminal, "UTAPPLTB.DAT");
}

TEST_F(CompanyDataTest, ChangeRewritesOnlyTheCompanyRecord) {
  install_company(kLedger);
  std::string expected = site.read("USER/KVGL01DS.DAT");
  Terminal terminal(launch_utility(4));
  ASSERT_TRUE(enter(terminal, {"C", "KVGL", ""}));
  EXPECT_SHOWS(terminal, "Acme Ltd");
  EXPECT_SHOWS(terminal, "KVGL01FR│03.01");
  ASSERT_TRUE(terminal.press(kUp));  // The company must be let go, or it could not be taken again.
  ASSERT_TRUE(enter(terminal, {"", "", "Dock 4", "", "", "", "", "", "Y"}));
  // The whole file is compared, so the only bytes allowed to change are the six at offset 34; the
  // entries left empty must keep their fields.
  EXPECT_EQ(site.read("USER/KVGL01DS.DAT"), expected.replace(34, 6, "Dock 4"));
}

TEST_F(CompanyDataTest, EveryProgramThatChangesACompanyAsksForTheSystemManager) {
  install_company(kLedger);
  std::string ds = site.read("USER/KVGL01DS.DAT");
  // This is the low byte of code 104 in the table of two-byte codes, so the code is 42 and the 41
  // typed below is one too low.
  ds[2 * 216 + 2 * 104 + 1] = 42;
  site.write("USER/KVGL01DS.DAT", ds);
  for (const auto& [program, choice] :
       {std::pair{4, "C"}, {5, "S"}, {7, "S"}, {8, "I"}, {9, "S"}}) {
    Terminal terminal(launch_utility(program));
    ASSERT_TRUE(enter(terminal, {choice, "KVGL", "01", "41"}));
    EXPECT_SHOWS(terminal, "Authorization refused.");
    ASSERT_TRUE(enter(terminal, {""}));
    // A program may go back to the company field or to row 22; either way it must not get as far
    // as its last question.
    EXPECT_THAT(terminal.cursor(),
                testing::AnyOf(Position{3, 17}, testing::Field(&Position::row, 22)));
    EXPECT_LACKS(terminal, "ARE YOU SURE");
  }
}

TEST_F(CompanyDataTest, EveryFieldHasHelp) {
  install_company(kLedger);
  const std::pair<int, std::vector<std::string>> walks[] = {
      {4, {"I", "KVGL", "02", "", "", "", "", "", "", "", "DATA", "PROGS"}},
      {5, {"S", "KVGL", "", "", "", "", ""}},
      {6, {"V", "KVGL", "", "N"}},
      {7, {"S", "KVGL", "", "A", "DATA"}},
      {8, {"S", "KVGL", "", "1"}},
      {9, {"S", "KVGL", "", "PROGS"}},
  };
  for (const auto& [program, entries] : walks) {
    Terminal terminal(launch_utility(program));
    for (const std::string& entry : entries) {
      // Help is opened at each field before it is filled: the empty entry closes the window, and
      // the walk's own entry then moves on to the next field.
      ASSERT_TRUE(terminal.press(kF1));
      ASSERT_TRUE(terminal.shows("┌")) << terminal.picture();
      ASSERT_TRUE(enter(terminal, {"", entry}));
    }
  }
  Terminal system_help(launch_utility(1));
  ASSERT_TRUE(system_help.wait_for("SYSTEM HELP"));
  ASSERT_TRUE(system_help.press(kEscape));
  EXPECT_SHOWS(system_help, "UTIL00");
}

}  // namespace
}  // namespace korvo::test
