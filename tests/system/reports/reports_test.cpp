/*
 * Runs a small probe program that prints a chosen number of numbered lines, and checks where they
 * end up: screen, file, auxiliary port, printer device or spooler queue. The fixture builds the
 * launch, with environment variables mapping printer names such as LPT1 to files or to a queue, so
 * output can be read back and compared with page(). The probe ends by showing a result and the
 * number of lines it got through. The tests also cover pauses, aborts, failures and termination in
 * mid-report.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>

#include "core/process/leaving.h"
#include "support/company.h"

namespace korvo::test {
namespace {

using testing::HasSubstr;

constexpr std::string_view kPause = "Please Enter RTN To Continue:";
constexpr std::string_view kInterruption = "Select- Continue,Abort Print,Module Menu:";
constexpr std::string_view kPrinterFailure = "The printer is not available";

/// One page of the probe's report, filled up to 66 lines with `filler`.
std::string page(int first, int last, const std::string& filler = "",
                 const std::string& end = "\r\n") {
  std::string text;
  for (int line = first; line < first + 66; ++line)
    text += (line <= last ? "Line " + std::to_string(line) + "." : filler) + end;
  return text;
}

class ReportTest : public SiteTest {
 protected:
  ReportTest() { define_stations(); }

  Launch probe(int lines, const std::map<std::string, std::string>& variables = {}) const {
    Launch probe = launch("", {run_name(kUtilities, 50)});
    probe.executable = KORVO_PROBE;
    // insert() keeps a value that the launch has already set, whereas REPORT_LINES is assigned and
    // replaces one.
    probe.environment.insert(variables.begin(), variables.end());
    probe.environment["REPORT_LINES"] = std::to_string(lines);
    return probe;
  }

  Launch probe_with_spooler(int lines, const std::string& script) const {
    // The script takes the place of the system's lp because its folder comes first in PATH. The
    // system folders stay in PATH so that the script can find cat.
    site.write_script("bin/lp", script);
    return probe(lines, {{"LPT1", "lp:office"}, {"PATH", site.path("bin") + ":/usr/bin:/bin"}});
  }
};

TEST_F(ReportTest, TheScreenPausesEveryTwentyLinesAndAtTheEnd) {
  for (const StationType type : {StationType::pc_colour, StationType::xterm}) {
    define_stations(type);
    Terminal terminal(probe(45));
    ASSERT_TRUE(enter(terminal, {"S"}));
    for (const int last : {20, 40}) {
      EXPECT_EQ(terminal.row(22), "Line " + std::to_string(last) + ".") << terminal.picture();
      EXPECT_EQ(terminal.row(23), kPause);
      ASSERT_TRUE(terminal.press(kEnter));
    }
    EXPECT_EQ(terminal.row(20), "Line 45.") << terminal.picture();
    EXPECT_EQ(terminal.row(23), kPause);
    ASSERT_TRUE(terminal.press(kEnter));
    EXPECT_EQ(trim(terminal.screen()), "\n\nResult 0 after 45 lines." + std::string(22, '\n'));
  }
}

TEST_F(ReportTest, TheAbortMenuLeavesAScreenReport) {
  Terminal terminal(probe(45));
  ASSERT_TRUE(terminal.press("S\r"));
  ASSERT_TRUE(terminal.press(kCtrlZ + "M"));
  EXPECT_TRUE(terminal.shows("1=System Help")) << terminal.picture();
}

TEST_F(ReportTest, AFileIsReplacedOnlyWithConsentAndHoldsWholePages) {
  site.write("OUT.TXT", "precious");
  Terminal terminal(probe(61));
  ASSERT_TRUE(enter(terminal, {"X"}));
  EXPECT_TRUE(terminal.row_shows(23, "69/62")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"F", "NOWHERE/OUT.TXT"}));
  EXPECT_TRUE(terminal.shows("was not found")) << terminal.picture();
  // The name typed in lower case finds the existing OUT.TXT. N must leave its contents alone; the
  // Y below replaces them, while the message repeats the name as typed.
  ASSERT_TRUE(enter(terminal, {"", "out.txt", "N"}));
  EXPECT_EQ(site.read("OUT.TXT"), "precious");

  ASSERT_TRUE(enter(terminal, {"", "Y"}));
  EXPECT_EQ(terminal.row(22), "File out.txt Selected.");
  EXPECT_TRUE(terminal.shows("Result 0 after 61 lines."));
  EXPECT_EQ(site.read("OUT.TXT"), page(1, 60, "  ") + page(61, 61, "  "));
}

TEST_F(ReportTest, ANewFileIsCalledAsTyped) {
  Terminal terminal(probe(1));
  ASSERT_TRUE(enter(terminal, {"F", "Lower.txt"}));
  EXPECT_EQ(terminal.row(22), "File Lower.txt Selected.");
  EXPECT_TRUE(terminal.shows("Result 0 after 1 lines.")) << terminal.picture();
  EXPECT_EQ(site.read("Lower.txt"), page(1, 1, "  "));
  EXPECT_FALSE(std::filesystem::exists(site.path("LOWER.TXT")));
}

TEST_F(ReportTest, EveryQuestionHasHelpAndStepsBack) {
  Terminal terminal(probe(1));
  // The steps build on each other: the first opens the printer question, the second goes back up
  // and chooses a file, and the third returns to the first question. One more step up then leaves
  // the report altogether.
  for (const auto& [keys, help] :
       {std::pair<std::string, const char*>{"P\r", "number of the printer"},
        {kUp + "F\r", "FILE NAME"},
        {kUp, "Where should the report go?"}}) {
    ASSERT_TRUE(terminal.press(keys + kF1));
    EXPECT_TRUE(terminal.shows(help)) << terminal.picture();
    ASSERT_TRUE(terminal.press(kEnter));
  }
  ASSERT_TRUE(terminal.press(kUp));
  EXPECT_TRUE(terminal.shows("Stepped back."));
  EXPECT_EQ(terminal.row(22), "");
}

TEST_F(ReportTest, TheAuxiliaryPortIsOnOnlyAroundTheReport) {
  define_stations(StationType::xterm);
  Terminal terminal(probe(1));
  ASSERT_TRUE(enter(terminal, {"A"}));
  const std::string rest = page(1, 0, "", "\r\r\n").substr(3);
  EXPECT_THAT(terminal.received(),
              HasSubstr("\x1b[5iLine 1.\r\r\n\x1b[4i\x1b[5i" + rest + "\x1b[4i"));
}

TEST_F(ReportTest, PrinterNumbersLeadToTheDevicesOfTheSystemType) {
  const struct {
    const char *type, *printer, *device;
  } cases[] = {{"5", "0", "LPT1"},  {"5", "4", "COM1"},   {"8", "3", "LPT3"}, {"6", "0", "PRN"},
               {"6", "3", "PRN2"},  {"6", "7", "LPT2"},   {"6", "9", "COM1"}, {"7", "7", "PRN7"},
               {"23", "0", "PRN0"}, {"23", "31", "PRN30"}};
  for (const auto& [type, printer, device] : cases) {
    // Each case maps just the expected device to a file with a name of its own, for instance COM1
    // to "5-4". If the number led to another device, that file would not receive the report.
    const std::string paper = std::string(type) + "-" + printer;
    Terminal terminal(probe(2, {{"OSTYPE", type}, {device, paper}}));
    ASSERT_TRUE(enter(terminal, {"P", printer}));
    EXPECT_EQ(site.read(paper), page(1, 2)) << paper << terminal.picture();
  }
}

TEST_F(ReportTest, AModeFramesTheReportWithThePrintersCodes) {
  std::string config = site.read("USER/UTCONFIG.DAT");
  // Printer records follow 33 others, so printer 2 is record 35, at 810 bytes each. Within it ten
  // slots of 15 bytes for switching on begin at 25, and ten for switching off at 175, which is 25
  // + 10 * 15.
  constexpr size_t kPrinterTwo = 35 * 810;
  config.replace(kPrinterTwo + 25, 1, "\x0f");
  config.replace(kPrinterTwo + 175, 1, "\x12");
  // Sixteen bytes go into a slot of fifteen, so the final 6 lands in the slot of mode 6. The
  // expected output shows that a full slot is sent without a terminator, that its trailing blank
  // is kept, and that %s is not taken as a format.
  config.replace(kPrinterTwo + 25 + 5 * 15, 16, "\x1b%s45678901234 6");
  config.replace(kPrinterTwo + 175 + 5 * 15, 2, "\x1b@");
  site.write("USER/UTCONFIG.DAT", config);

  Terminal mode(probe(2, {{"LPT2", "mode"}}));
  ASSERT_TRUE(enter(mode, {"5", "6"}));
  EXPECT_TRUE(mode.row_shows(23, "69/62")) << mode.picture();
  ASSERT_TRUE(enter(mode, {"2"}));
  EXPECT_EQ(mode.row(22), "Printer 2 Selected Mode 5.");
  EXPECT_EQ(site.read("mode"), "\x1b%s45678901234 " + page(1, 2) + "\x1b@");

  Terminal compressed(probe(2, {{"LPT2", "compressed"}}));
  // Compressed uses the first slot of each group, the one filled with single-byte codes above.
  ASSERT_TRUE(enter(compressed, {"C", "2"}));
  EXPECT_EQ(compressed.row(22), "Printer 2 Selected Compressed.");
  EXPECT_EQ(site.read("compressed"), "\x0f" + page(1, 2) + "\x12");
}

TEST_F(ReportTest, AQueueGetsOneJob) {
  // The script appends its arguments once per call, so "-d office" would turn up twice if each
  // page were a separate job.
  Terminal terminal(probe_with_spooler(61, "{ echo \"$@\"; cat; } >> jobs"));
  ASSERT_TRUE(enter(terminal, {"P", "1"}));
  EXPECT_TRUE(terminal.shows("Result 0")) << terminal.picture();
  EXPECT_EQ(site.read("jobs"), "-d office\n" + page(1, 60) + page(61, 61));
}

TEST_F(ReportTest, ABusyPrinterCanBeWaitedFor) {
  // O_CLOEXEC keeps the descriptor out of the launched program. An flock lock belongs to the open
  // file description, so an inherited copy would keep the file locked even after close() below.
  const int other_station = open("paper", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(other_station, LOCK_EX), 0);
  Terminal terminal(probe(2, {{"LPT1", "paper"}, {"LPT2", "nowhere/paper"}}));
  ASSERT_TRUE(enter(terminal, {"P", "2"}));
  EXPECT_TRUE(terminal.shows("no such drive, folder or printer")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"", "N", "1"}));
  EXPECT_TRUE(terminal.shows(kPrinterFailure)) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));

  terminal.type("Y\r");
  ASSERT_TRUE(terminal.wait_for_row(22, "Do You Want To Wait Y"));
  // The lock is released only after the wait has been accepted, so the report must get through by
  // waiting and not by finding the printer free.
  close(other_station);
  ASSERT_TRUE(terminal.wait_for("Result 0"));
  EXPECT_EQ(site.read("paper"), page(1, 2));
}

TEST_F(ReportTest, AFailureIsShownOnceAndEndsTheReport) {
  Launch small_disk = probe(500);
  // A line takes 9 bytes with its line end, so three lines make 27 and the fourth passes the limit
  // of 30. That is why the outcome names 4 lines.
  small_disk.file_size_limit = 30;
  Launch lost_at_the_end = probe(5);
  // strace makes each fsync fail with ENOSPC although the writes succeed. All five lines are
  // accepted and the error appears when the file is finished.
  lost_at_the_end.prefix = {"strace", "-o", "/dev/null", "-e", "inject=fsync:error=ENOSPC"};
  const struct {
    Launch launch;
    std::string keys;
    std::string_view message, outcome;
  } cases[] = {
      {probe(500, {{"LPT1", "/dev/full"}}), "P\r1\r", kPrinterFailure, "Result 10 after 1 lines."},
      {probe_with_spooler(5, "cat > /dev/null; exit 1"), "P\r1\r", kPrinterFailure, "Result 10"},
      {small_disk, "F\rA\r", "The disk is full", "Result 4 after 4 lines."},
      {lost_at_the_end, "F\rB\r", "The disk is full", "Result 4 after 5 lines."},
  };
  for (const auto& [launch, keys, message, outcome] : cases) {
    Terminal terminal(launch);
    ASSERT_TRUE(terminal.press(keys));
    EXPECT_TRUE(terminal.shows(message)) << terminal.picture();
    // A single Enter must lead to the outcome; a second failure message would stand in the way.
    ASSERT_TRUE(terminal.press(kEnter));
    EXPECT_TRUE(terminal.shows(outcome)) << terminal.picture();
  }
}

TEST_F(ReportTest, AnInterruptedFileReportGoesOnWhereItStopped) {
  Terminal terminal(probe(3));
  // The x separates the two exclamation marks, so the pause key stays on and the s interrupts.
  // Further down "!!" comes unbroken, and the s after it has no effect.
  ASSERT_TRUE(terminal.press("F\rOUT\r!x!s"));
  EXPECT_TRUE(terminal.shows(kInterruption)) << terminal.picture();
  ASSERT_TRUE(terminal.press("x"));
  EXPECT_TRUE(terminal.shows("Invalid Entry - Try Again."));
  ASSERT_TRUE(terminal.press("c!!s"));
  EXPECT_EQ(site.read("OUT"), page(1, 3, "  "));
}

TEST_F(ReportTest, AbortingEjectsThePageAndLeavesTheProgram) {
  Terminal terminal(probe(3, {{"LPT1", "paper"}}));
  ASSERT_TRUE(terminal.press("P\r1\rSA"));
  EXPECT_TRUE(terminal.row_shows(22, "Select- Screen")) << terminal.picture();
  ASSERT_TRUE(terminal.press("P\r1\rSM"));
  EXPECT_TRUE(terminal.shows("1=System Help")) << terminal.picture();
  EXPECT_EQ(site.read("paper"), page(1, 1) + page(1, 1));
}

TEST_F(ReportTest, AbortingInAnApplicationDeletesItsWorkFile) {
  install_company(kLedger);
  site.write("DATA/KVGL00WK.DAT", "sorted");
  Launch ledger = probe(3);
  // The probe runs under the ledger's program name here, which ties it to the work file planted
  // above.
  ledger.arguments = {run_name("KVGL", 1)};
  Terminal terminal(ledger);
  ASSERT_TRUE(terminal.press("F\rOUT\rSA"));
  EXPECT_TRUE(terminal.row_shows(22, "Select- Screen")) << terminal.picture();
  EXPECT_FALSE(std::filesystem::exists("DATA/KVGL00WK.DAT"));
}

TEST_F(ReportTest, TheOrderlyExitHandsTheJobToTheSpooler) {
  Terminal terminal(probe_with_spooler(3, "cat > job"));
  ASSERT_TRUE(terminal.press("P\r1\rS"));
  terminal.send_signal(SIGTERM);
  EXPECT_EQ(terminal.wait_for_exit(), 255);
  // The job holds the one line printed before the pause. Unlike an abort from the menu,
  // termination does not fill up the page, but the spooler still receives what there is.
  EXPECT_EQ(site.read("job"), "Line 1.\r\n");
}

}  // namespace
}  // namespace korvo::test
