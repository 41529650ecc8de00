/*
 * Drives the main menu program through a terminal and checks what it shows against what it stores.
 * The tests lay out companies, stations and files in the fixture's site, start KORVO.EXE, send it
 * keys, and compare the screen and the raw bytes of USER/UTCONFIG.DAT with what they expect. Small
 * shell scripts play the applications: they leave their run name in STARTED and start the menu
 * again, so that one terminal lives through several programs.
 */
#include "core/base/dates.h"
#include "core/dictionary/current_company.h"
#include "core/records/record_file.h"
#include "support/company.h"

namespace korvo::test {
namespace {

constexpr std::string_view kPrompt = "Select- Quit,Help,Terminal Date,System Date,New Company,#:";
constexpr size_t kDateOrderOffset = 50;
// Byte 1596. Eight characters of working date stand here, then a NUL and a second date of eight,
// 17 bytes in all.
constexpr size_t kWorkingDateOffset = 810 + 786;

class MainMenuTest : public SiteTest {
 protected:
  MainMenuTest() { define_stations(); }

  std::string config(size_t offset, size_t length) const {
    return site.read("USER/UTCONFIG.DAT").substr(offset, length);
  }

  /// An application that notes its run name and returns to the main menu.
  void install_program(const std::string& code) const {
    // `>` empties STARTED first, so it holds the latest start alone. `exec` keeps the process, so
    // the terminal can go on with the menu.
    site.write_script("PROGS/" + code + "0002.EXE", "echo $1 > STARTED; exec PROGS/KORVO.EXE");
  }

  const std::string today = format_current_date_time().date;
};

TEST_F(MainMenuTest, EveryKindOfStationShowsTheMenuAndQuits) {
  install_company(kLedger);
  install_company(kReceivables);
  // Receivables gets files but no program. Its row is therefore not bright and names no company:
  // the 19 characters of its name and 7 blanks cover the two columns where the ledger shows 01.
  install_program("KVGL");
  for (const auto& [type, edge, divider] : {std::tuple{StationType::pc_colour, "│", "─"},
                                            {StationType::pc_monochrome, "│", "─"},
                                            {StationType::pc_bios, "│", "─"},
                                            {StationType::xterm, "|", "-"}}) {
    SCOPED_TRACE(static_cast<int>(type));
    define_stations(type);
    Terminal terminal(launch("KORVO.EXE"));
    ASSERT_TRUE(terminal.settle());
    EXPECT_EQ(terminal.find("Corvane Accounting System Main Menu"), (Position{1, 21}));
    EXPECT_EQ(terminal.find(" 1. General Ledger          01"), (Position{4, 2}));
    EXPECT_EQ(terminal.find(" 4. Accounts Receivable       "), (Position{7, 2}));
    EXPECT_EQ(terminal.find("99. Utilities/Installation"), (Position{11, 42}));
    EXPECT_EQ(terminal.find("Terminal Date " + today), (Position{15, 41}));
    EXPECT_EQ(terminal.find("Type  PC/MS-DOS 3.1+"), (Position{20, 43}));
    EXPECT_TRUE(terminal.cell(4, 6).bright);
    EXPECT_FALSE(terminal.cell(7, 6).bright);
    EXPECT_EQ(terminal.cell(10, 79).text, edge);
    EXPECT_EQ(terminal.cell(13, 78).text, divider);
    EXPECT_EQ(terminal.cursor(), (Position{22, kPrompt.size()})) << terminal.picture();

    ASSERT_TRUE(enter(terminal, {"qu"}));
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    EXPECT_EQ(terminal.screen(), std::string(24, '\n'));
    EXPECT_TRUE(terminal.mode_is_as_found());
  }
}

TEST_F(MainMenuTest, ShowsTheConsoleAndTheSystemType) {
  for (const auto& [type, name] :
       {std::pair{"8", "Type  3Com Etherseries"}, {"4", "Type Undefined/Single User"}}) {
    Launch menu = launch("KORVO.EXE");
    // There are 32 consoles, so terminal 37 wraps round to console 37 - 32 = 5.
    menu.environment.insert({{"OSTYPE", type}, {"TERMNO", "37"}});
    Terminal terminal(menu);
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.row_shows(18, "Console Number 05"));
    EXPECT_TRUE(terminal.row_shows(20, name)) << terminal.picture();
  }
}

TEST_F(MainMenuTest, EntriesThatStartNothing) {
  Terminal terminal(launch("KORVO.EXE"));
  for (const char* entry : {"", "QX", "0", "18", "ZZ", "PUTI1", "12345", "%s%n"}) {
    ASSERT_TRUE(enter(terminal, {entry}));
    EXPECT_TRUE(terminal.row(22).starts_with(kPrompt)) << entry << terminal.picture();
    EXPECT_EQ(terminal.row(23), "") << entry;
  }
  ASSERT_TRUE(enter(terminal, {"#"}));
  EXPECT_EQ(terminal.row(23), "Please Enter A Number From The Above Menu");
  ASSERT_TRUE(enter(terminal, {"91"}));
  EXPECT_TRUE(terminal.shows("The application is not installed.")) << terminal.picture();
}

TEST_F(MainMenuTest, NumbersShortCodesAndProgramEntriesStartApplications) {
  install_company(kLedger);
  for (const char* code : {"KVGL", "KVRG", "KVSB"}) install_program(code);
  Terminal terminal(launch("KORVO.EXE"));
  // A run name is the code, two digits for the program and 02. PKVGL3 asks for program 3 of KVGL
  // and gives KVGL0302.OVR, yet the file that runs is KVGL0002.EXE, the one script installed for
  // that code. The other entries give program 0.
  for (const auto& [entry, started] : {std::pair{"1", "PROGS\\KVGL0002.OVR"},
                                       {"92", "KVRG0002.OVR"},
                                       {"gl", "PROGS\\KVGL0002.OVR"},
                                       {"104", "KVSB0002.OVR"},
                                       {"PKVGL3", "PROGS\\KVGL0302.OVR"}}) {
    ASSERT_TRUE(enter(terminal, {entry}));
    EXPECT_EQ(site.read("STARTED"), std::string(started) + '\n') << terminal.picture();
  }
}

TEST_F(MainMenuTest, CanadianPayrollStandsInForPayroll) {
  install_company({"KVCP", "CA"}, "programs 0-1\nfile 1 \"Staff\"\n  fields 1:T8\n");
  install_program("KVCP");
  Terminal terminal(launch("KORVO.EXE"));
  ASSERT_TRUE(enter(terminal, {"3"}));
  EXPECT_EQ(site.read("STARTED"), "PROGS\\KVCP0002.OVR\n");
  EXPECT_TRUE(terminal.row_shows(6, " 3. Payroll                 CA")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"H", "3"}));
  EXPECT_TRUE(terminal.shows("CANADIAN PAYROLL")) << terminal.picture();
}

TEST_F(MainMenuTest, EveryPromptHasHelp) {
  Terminal terminal(launch("KORVO.EXE"));
  // The cases run on one terminal, each starting where the one before stopped. After the second,
  // the menu still asks for a number to explain, so 18 is refused there and 1 brings up the
  // ledger's text. The fifth first leaves the company prompt that the fourth opened.
  const std::pair<std::string, const char*> cases[] = {
      {kF1, "AT THE MAIN MENU"},
      {"H\r" + kF1, "Enter the number of an application"},
      {"18\r1\r", "GENERAL LEDGER"},
      {"N\r" + kF1, "Enter the company"},
      {kUp + "TERMI\r" + kF1, "DATE FORMAT"},
      {"\r" + kF1, "Enter the date"},
  };
  for (const auto& [keys, help] : cases) {
    ASSERT_TRUE(terminal.press(keys));
    EXPECT_TRUE(terminal.shows(help)) << terminal.picture();
    ASSERT_TRUE(terminal.press(kEscape));
  }
}

TEST_F(MainMenuTest, TerminalDateIsStoredMonthFirstAndSystemDateBringsTodayBack) {
  for (const StationType type : {StationType::pc_colour, StationType::xterm}) {
    // Also puts the date order back to 0, which the second round relies on, as the first leaves 1
    // in the file.
    define_stations(type);
    Terminal terminal(launch("KORVO.EXE"));
    ASSERT_TRUE(terminal.settle());
    const std::string format_row = terminal.row(14);
    // Format 2 is accepted, but going up from the date and then from the format gives it up again,
    // on the screen and in the file.
    ASSERT_TRUE(terminal.press("T\r2\r" + kUp + kUp));
    EXPECT_EQ(terminal.row(14), format_row);
    EXPECT_EQ(config(kDateOrderOffset, 1), std::string(1, '\0'));

    ASSERT_TRUE(enter(terminal, {"T", "3"}));
    EXPECT_TRUE(terminal.row_shows(23, "0/62")) << terminal.picture();
    ASSERT_TRUE(enter(terminal, {"2", "31/01/99"}));
    EXPECT_TRUE(terminal.shows("Date Format DD/MM/YY"));
    EXPECT_TRUE(terminal.shows("Terminal Date 31/01/99")) << terminal.picture();
    EXPECT_EQ(config(kDateOrderOffset, 1), "\x02");
    EXPECT_EQ(config(kWorkingDateOffset, 8), "01/31/99");

    // February has no 30th, so the old date stays and is now shown month first. The format
    // answered before it is stored all the same.
    ASSERT_TRUE(enter(terminal, {"T", "1", "02/30/99", "UT", "Q"}));
    EXPECT_TRUE(terminal.shows("Terminal Date 01/31/99")) << terminal.picture();
    EXPECT_EQ(config(kDateOrderOffset, 1), "\x01");

    ASSERT_TRUE(enter(terminal, {"SYSTEM"}));
    EXPECT_TRUE(terminal.shows("Terminal Date " + today)) << terminal.picture();
    EXPECT_EQ(config(kWorkingDateOffset, 8), today);
  }
}

TEST_F(MainMenuTest, ANewDayBringsTheWorkingDateForward) {
  // The count of 17 is needed because replace would otherwise stop at the NUL inside the text. The
  // text is in two pieces because \0 directly followed by 02 would be read as one octal escape.
  site.write("USER/UTCONFIG.DAT", site.read("USER/UTCONFIG.DAT")
                                      .replace(kWorkingDateOffset, 17,
                                               "01/31/99\0"
                                               "02/01/99",
                                               17));
  Terminal terminal(launch("KORVO.EXE"));
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(terminal.shows("Terminal Date " + today)) << terminal.picture();
  EXPECT_EQ(config(kWorkingDateOffset, 17), today + '\0' + today);
}

TEST_F(MainMenuTest, ATerminalDateThatCannotBeStoredIsNotTakenUp) {
  Launch menu = launch("KORVO.EXE");
  // The limit falls between the two fields: the date order at 50 can still be written, the working
  // date at 1596 cannot.
  menu.file_size_limit = 810;
  Terminal terminal(menu);
  ASSERT_TRUE(enter(terminal, {"T", "1", "01/31/99"}));
  EXPECT_TRUE(terminal.shows("The disk is full")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  EXPECT_TRUE(terminal.shows("Terminal Date " + today)) << terminal.picture();
}

TEST_F(MainMenuTest, TheCalculatorTapeShowsLineNumbersOfFiveDigitsInFull) {
  Terminal terminal(launch("KORVO.EXE"));
  ASSERT_TRUE(terminal.settle());
  // Each c adds a line to the tape. The window shows 13 of them, in rows 5 to 17, so with 12345 at
  // the bottom the top one is 12345 - 12 = 12333.
  ASSERT_TRUE(terminal.press(kCtrlC + std::string(12345, 'c')));
  EXPECT_TRUE(terminal.row_shows(5, "0.0000  C │12333")) << terminal.picture();
  EXPECT_TRUE(terminal.row_shows(17, "0.0000  C │12345"));
  // The number stands on the window's edge, which comes back with the short numbers.
  ASSERT_TRUE(terminal.press("t" + std::string(3, 'c')));
  EXPECT_TRUE(terminal.row_shows(5, "0.0000  C │   1│")) << terminal.picture();
  EXPECT_TRUE(terminal.row_shows(17, "│                      │    │"));
}

TEST_F(MainMenuTest, LeavingTheDateFormatUpwardsKeepsTheOrderInForce) {
  Terminal terminal(launch("KORVO.EXE"));
  // The menu must have read the old order before the file changes beneath it.
  ASSERT_TRUE(terminal.settle());
  // Meanwhile another station sets the format of the whole system.
  site.write("USER/UTCONFIG.DAT",
             site.read("USER/UTCONFIG.DAT").replace(kDateOrderOffset, 1, "\2"));
  ASSERT_TRUE(terminal.press("T\r2\r" + kUp + kUp));
  EXPECT_TRUE(terminal.shows("Date Format MM/DD/YY")) << terminal.picture();
  EXPECT_TRUE(terminal.shows("Terminal Date " + today));
}

TEST_F(MainMenuTest, ATerminalDateIsStoredEvenWhenTheDateFormatCannotBe) {
  Launch menu = launch("KORVO.EXE");
  // strace makes the first pwrite64 fail as on a full disk and lets later ones through. -P limits
  // it to the configuration file, so writes elsewhere do not use up the count.
  menu.prefix = {"strace",
                 "-o",
                 "/dev/null",
                 "-e",
                 "trace=pwrite64",
                 "-e",
                 "inject=pwrite64:error=ENOSPC:when=1",
                 "-P",
                 site.path("USER/UTCONFIG.DAT")};
  Terminal terminal(menu);
  ASSERT_TRUE(enter(terminal, {"T", "2", "31/01/99"}));
  EXPECT_TRUE(terminal.shows("The disk is full")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  EXPECT_TRUE(terminal.shows("Date Format MM/DD/YY")) << terminal.picture();
  EXPECT_TRUE(terminal.shows("Terminal Date 01/31/99"));
  EXPECT_EQ(config(kDateOrderOffset, 1), std::string(1, '\0'));
  EXPECT_EQ(config(kWorkingDateOffset, 8), "01/31/99");
}

TEST_F(MainMenuTest, NewCompanyChangesTheApplicationsThatHaveIt) {
  install_company(kLedger);
  // That this file is there, even empty, gives the ledger a company AB. Receivables has none, so
  // it stays with 01 below.
  site.write("USER/KVGLABDS.DAT", "");
  install_company(kReceivables);
  for (const char* code : {"KVGL", "KVAR"}) install_program(code);
  Terminal terminal(launch("KORVO.EXE"));
  ASSERT_TRUE(enter(terminal, {"N"}));
  for (const char* refused : {"00", "A", "./"}) {
    ASSERT_TRUE(enter(terminal, {refused}));
    EXPECT_TRUE(terminal.row_shows(23, "8/62")) << refused << terminal.picture();
  }

  OpenFile other_station;
  // Holding the table makes the choice of AB wait. The keys go out with `type` and the row is
  // waited for separately, as the menu cannot finish before the file is let go.
  ASSERT_OK(open_record_file(application_table_file(), OpenMode::exclusive, other_station));
  terminal.type("ab\r");
  ASSERT_TRUE(terminal.wait_for_row(22, "Number AB"));
  other_station.reset();
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(terminal.row_shows(4, "General Ledger          AB")) << terminal.picture();
  EXPECT_TRUE(terminal.row_shows(7, "Accounts Receivable     01"));
  EXPECT_EQ(console_company("KVGL"), "AB");
  // This process now asks as console 1, which still has 01: the choice counts for one console.
  common().console_number = 1;
  EXPECT_EQ(console_company("KVGL"), "01");

  std::filesystem::remove("USER/UTAPPLTB.DAT");
  ASSERT_TRUE(enter(terminal, {"N", "01"}));
  EXPECT_EQ(site.read("USER/UTAPPLTB.DAT").size(), 3 * 128);
  EXPECT_EQ(console_company("KVAR"), "01");
}

}  // namespace
}  // namespace korvo::test
