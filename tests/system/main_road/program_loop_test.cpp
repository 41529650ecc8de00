/*
 * Follows one station process as programs hand over to each other, from the main menu to the
 * utilities or an application and back, and checks what becomes of it when a program, the launcher
 * or a folder is missing or a signal arrives. A hand-over is an exec, so the process id, the
 * terminal and keys not yet read carry over, and one Terminal can watch the whole chain up to its
 * exit status. StationTest repeats its tests for four types of station, while ProgramLoopTest
 * takes the default.
 */
#include <csignal>
#include <fstream>
#include <tuple>

#include "core/dictionary/path_table.h"
#include "core/records/record_file.h"
#include "support/company.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr std::string_view kMainMenu = "Corvane Accounting System Main Menu";
constexpr std::string_view kUtilitiesMenu = " 1=System Help";

/// A figure from one of the process's files in /proc.
long process_figure(const Terminal& terminal, const std::string& file, const std::string& label) {
  // The file is read as words: everything up to the label, colon included, is skipped and the
  // number after it is taken, so "VmRSS: 5120 kB" gives 5120. Without the label the result is -1
  // and the test fails.
  std::ifstream figures("/proc/" + std::to_string(terminal.process_id()) + "/" + file);
  long figure = -1;
  for (std::string word; figures >> word && figure < 0;) {
    if (word == label) figures >> figure;
  }
  EXPECT_GE(figure, 0) << label;
  return figure;
}

class StationTest : public SiteTest, public testing::WithParamInterface<StationType> {
 protected:
  StationTest() { define_stations(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Every, StationTest,
                         testing::Values(StationType::pc_colour, StationType::pc_monochrome,
                                         StationType::pc_bios, StationType::xterm),
                         testing::PrintToStringParamName());

TEST_P(StationTest, KeysTypedAheadSurviveHandOversInBothDirections) {
  Terminal terminal(launch("KORVO.EXE"));
  // All of it is sent at once: 99 opens the utilities, Q goes back, UT opens them again and 15 is
  // refused there. A hand-over that dropped unread keys would stop the chain early.
  ASSERT_TRUE(terminal.press("99\rQ\rUT\r15\r"));
  EXPECT_EQ(terminal.find(kUtilitiesMenu), (Position{3, 27})) << terminal.picture();
  EXPECT_EQ(terminal.find("14=Relink Files"), (Position{18, 27}));
  EXPECT_TRUE(terminal.row_shows(23, "0/62"));

  ASSERT_TRUE(terminal.press("Q\rT\r" + kUp + "Q\r"));
  EXPECT_EQ(terminal.wait_for_exit(), 0);
  EXPECT_TRUE(terminal.mode_is_as_found());
}

TEST_P(StationTest, ATerminationRequestRestoresTheTerminal) {
  Terminal terminal(launch("KORVO.EXE"));
  ASSERT_TRUE(enter(terminal, {"99"}));
  // Makes sure the mode was changed at all, or the last check would prove nothing.
  EXPECT_FALSE(terminal.mode_is_as_found());
  terminal.send_signal(SIGTERM);
  EXPECT_EQ(terminal.wait_for_exit(), 255);
  EXPECT_TRUE(terminal.shows("SIGNAL 15 CAUGHT!")) << terminal.picture();
  EXPECT_TRUE(terminal.mode_is_as_found());
}

TEST_P(StationTest, AHangUpInADialogueStoresNothing) {
  const std::string config = site.read("USER/UTCONFIG.DAT");
  Terminal terminal(launch("KORVO.EXE"));
  // The format is answered and the date half typed. The format is not stored before the date is
  // done, so the file stays byte for byte as it was.
  ASSERT_TRUE(terminal.press("T\r2\r0101"));
  terminal.hang_up();
  EXPECT_EQ(terminal.wait_for_exit(), 255);
  EXPECT_EQ(site.read("USER/UTCONFIG.DAT"), config);
}

// That `settle` returns shows that the program sleeps with no time limit, and so costs no CPU.
TEST_P(StationTest, AScreenTakesAFewWritesAndAWaitingStationLittleMemory) {
  Terminal terminal(launch("KORVO.EXE"));
  ASSERT_TRUE(terminal.settle());
  const long writes = process_figure(terminal, "io", "syscw:");
  const long kilobytes = process_figure(terminal, "status", "VmRSS:");
  RecordProperty("writes", static_cast<int>(writes));
  RecordProperty("kilobytes", static_cast<int>(kilobytes));
  EXPECT_LT(writes, 40);  // A busy machine may send a screen in several pieces.
#ifndef __SANITIZE_ADDRESS__
  // VmRSS is in kB, so this is 8 MiB. The address sanitizer's own memory would count too, hence
  // the condition.
  EXPECT_LT(kilobytes, 8 * 1024);
#endif
}

class ProgramLoopTest : public SiteTest {
 protected:
  ProgramLoopTest() { define_stations(); }

  // The ledger must be installed. The record is read, changed in one place and written back with
  // the file held exclusively; the file is closed on return, so a program started afterwards can
  // open it. A failed ASSERT leaves just this function, not the test that calls it.
  void set_ledger_location(int program, PathCode code) {
    OpenFile file;
    ProgramLocationRecord locations;
    ASSERT_OK(open_record_file(company_dictionary_file(kLedger), OpenMode::exclusive, file));
    ASSERT_OK(read_record(locations, kProgramLocationRecordNumber, file));
    locations.folders[program] = code;
    ASSERT_OK(write_record(locations, kProgramLocationRecordNumber, file));
  }
};

TEST_F(ProgramLoopTest, AnApplicationRunsFromItsProgramLocationOrElseFromThePrograms) {
  install_company(kLedger);
  for (const std::string folder : {"PROGS", "LEDGER"}) {
    site.write_script(
        folder + "/KVGL0002.EXE",
        "echo " + folder + " $1 > STARTED; exec PROGS/KORVOC.EXE KORVO.EXE KORVO.OVR");
  }
  set_ledger_location(0, get_path_code("LEDGER\\"));
  // No GONE folder is made, so the script in PROGS runs, though the run name still says GONE.
  set_ledger_location(1, get_path_code("GONE\\"));
  // Code 0 sends program 2 to program 0: the run name becomes KVGL0002 in LEDGER.
  set_ledger_location(2, 0);
  set_ledger_location(3, 200);

  Terminal terminal(launch("KORVO.EXE"));
  for (const auto& [entry, started] : {std::pair{"1", "LEDGER LEDGER\\KVGL0002.OVR"},
                                       {"PKVGL01", "PROGS GONE\\KVGL0102.OVR"},
                                       {"PKVGL02", "LEDGER LEDGER\\KVGL0002.OVR"},
                                       {"PKVGL03", "PROGS PROGS/KVGL0302.OVR"}}) {
    // The reminder that # brings up shows that the menu is back and has read a key typed before
    // the hand-over.
    ASSERT_TRUE(terminal.press(entry + kEnter + "#\r"));
    EXPECT_EQ(site.read("STARTED"), std::string(started) + '\n');
    EXPECT_TRUE(terminal.row_shows(23, "Please Enter A Number")) << terminal.picture();
  }
}

TEST_F(ProgramLoopTest, AMissingApplicationIsReportedAndTheMainMenuReturns) {
  install_company(kLedger);
  Terminal terminal(launch("KORVO.EXE"));
  ASSERT_TRUE(enter(terminal, {"1"}));
  EXPECT_EQ(terminal.row(23), "Program KVGL0002.EXE Not Found.");
  EXPECT_TRUE(terminal.shows(kMainMenu)) << terminal.picture();

  // It holds up no keys that were typed ahead, and does not come back with the menu.
  ASSERT_TRUE(terminal.press("1\r99\r"));
  EXPECT_TRUE(terminal.shows(kUtilitiesMenu)) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"Q"}));
  EXPECT_TRUE(terminal.shows(kMainMenu)) << terminal.picture();
  EXPECT_EQ(terminal.row(23), "");
}

TEST_F(ProgramLoopTest, AProgramThatCannotStartFallsBackToItsMenu) {
  Terminal terminal(launch_utility(0));
  ASSERT_TRUE(enter(terminal, {"P50"}));
  EXPECT_TRUE(terminal.shows("Error in loading overlay -UTIL5002.OVR, code: x'0001'"))
      << terminal.picture();
  ASSERT_TRUE(terminal.press(" "));
  EXPECT_TRUE(terminal.shows(kUtilitiesMenu)) << terminal.picture();
}

TEST_F(ProgramLoopTest, ABadFirstRunNameFallsBackToTheMainMenu) {
  for (const std::string& name : {std::string("X"), std::string("UTIL5002.OVR"),
                                  std::string("%s%n%s%n"), std::string(300, 'A')}) {
    Terminal terminal(launch("UTIL0002.EXE", {name}));
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows("Touch any key to continue:")) << terminal.picture();
    ASSERT_TRUE(terminal.press(" "));
    EXPECT_TRUE(terminal.shows(kMainMenu)) << terminal.picture();
  }
}

// The host finds a program's file ignoring case, so its code must be matched so too: a run name
// in lower case once handed the process over to itself again and again.
TEST_F(ProgramLoopTest, ARunNameInLowerCaseStartsItsProgram) {
  using Case = std::tuple<std::string, std::string, std::string_view>;
  for (const auto& [executable, name, shown] :
       {Case{"UTIL0002.EXE", "util0802.ovr", "Initialize Data Files"},
        {"KORVO.EXE", "util0002.ovr", kUtilitiesMenu},
        {"KORVOC.EXE", "util0102.exe", kUtilitiesMenu},
        {"UTIL0102.EXE", "Korvo.Ovr", kMainMenu}}) {
    std::vector<std::string> arguments{name};
    // The launcher takes the program to start first and its run name second; the others take the
    // run name alone.
    if (executable == "KORVOC.EXE") arguments.emplace_back("util0002.ovr");
    Terminal terminal(launch(executable, arguments));
    ASSERT_TRUE(terminal.settle()) << name;
    EXPECT_TRUE(terminal.shows(shown)) << terminal.picture();
  }
}

// Each hand-over holds a request to end across the exec; one that starts a program that never
// waits for a key must still end when asked to.
TEST_F(ProgramLoopTest, AnEndlessChainOfHandOversEndsWhenAskedTo) {
  install_company(kLedger);
  site.write_script("PROGS/KVGL0002.EXE",
                    "echo >> HAND_OVERS; exec PROGS/KORVOC.EXE KVGL0002.EXE KVGL0002.OVR");
  Terminal terminal(launch("KORVO.EXE"));
  ASSERT_TRUE(terminal.settle());
  terminal.type("1\r");
  // Each start adds one newline, so the size is the number of starts. The chain never comes to
  // rest by itself, which is why the key is sent with `type` and the file watched.
  ASSERT_TRUE(terminal.wait_until([&] { return site.read("HAND_OVERS").size() >= 3; }));
  terminal.send_signal(SIGTERM);
  EXPECT_EQ(terminal.wait_for_exit(), 255);
  EXPECT_TRUE(terminal.mode_is_as_found());
}

TEST_F(ProgramLoopTest, TheLauncherWithoutARunNameStartsTheTargetsOwnProgram) {
  Terminal terminal(launch("KORVOC.EXE", {"UTIL0002.EXE"}));
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(terminal.shows(kUtilitiesMenu)) << terminal.picture();
}

TEST_F(ProgramLoopTest, WithoutTheLauncherTheProcessEndsWhenTheMainMenuIsWanted) {
  fs::remove("PROGS/KORVOC.EXE");
  Terminal terminal(launch("UTIL0002.EXE"));
  // Entry 8 is run by UTIL0002.EXE itself and works without the launcher. Q wants another
  // executable, and there the missing launcher shows: errno 2 is ENOENT.
  ASSERT_TRUE(enter(terminal, {"8", ""}));
  EXPECT_TRUE(terminal.shows(kUtilitiesMenu)) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"Q"}));
  EXPECT_EQ(terminal.wait_for_exit(), 0);
  EXPECT_TRUE(terminal.shows("overlay -KORVO.OVR, code: x'0001' errno:2: status -1."))
      << terminal.picture();
  EXPECT_TRUE(terminal.mode_is_as_found());
}

TEST_F(ProgramLoopTest, AnInvalidFolderVariableIsNamedAndEndsTheProcess) {
  // The pair's types are written out because one value is a std::string, which would not fit a
  // pair deduced from two literals.
  for (const auto& [variable, value] : {std::pair<std::string, std::string>{"QUSER", "NOWHERE/"},
                                        {"QPROGS", "Z:"},
                                        {"QFILES", std::string(200, 'F') + "/"}}) {
    Launch menu = launch("KORVO.EXE");
    menu.environment[variable] = value;
    Terminal terminal(menu);
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    EXPECT_TRUE(terminal.shows("Invalid Environment Variable \"" + variable + "\"."))
        << terminal.picture();
    EXPECT_TRUE(terminal.mode_is_as_found());
  }
}

TEST_F(ProgramLoopTest, StationsWaitWhileTheConfigurationIsHeld) {
  OpenFile holder;
  ASSERT_OK(open_record_file(config_file(), OpenMode::exclusive, holder));
  Terminal patient(launch("KORVO.EXE"));
  Terminal impatient(launch("KORVO.EXE"));
  ASSERT_TRUE(patient.wait_for("The UTCONFIG.DAT file is locked."));
  ASSERT_TRUE(impatient.wait_for("Press 'Q' to Quit"));

  // x is ignored and q ends this station. The other is sent no key: it must go on by itself once
  // the lock is gone.
  impatient.type("xq");
  EXPECT_EQ(impatient.wait_for_exit(), 0);
  holder.reset();
  EXPECT_TRUE(patient.wait_for(kMainMenu));
}

}  // namespace
}  // namespace korvo::test
