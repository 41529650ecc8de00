/*
 * Runs the probe program inside a harness terminal, sends it keys and signals, and checks what
 * reaches the screen, the exit status and the terminal's mode. The probe prints its console's
 * name, then the bytes it reads in hexadecimal, so an expected row is a transcript: `q` ends it,
 * `x` and `X` replace it with itself in terminal mode, `w` works until a key comes. The last test
 * checks the harness's own `press`, on which the others rely to know that the keys have been dealt
 * with.
 */
#include <gmock/gmock.h>

#include <csignal>

#include "harness/terminal.h"

namespace korvo::test {
namespace {

using testing::EndsWith;

Launch probe(const char* console) { return {.executable = KORVO_PROBE, .arguments = {console}}; }

TEST(Console, TerminalStationGetsEveryByteUntouchedAndIsRestored) {
  Terminal terminal(probe("terminal"));
  ASSERT_TRUE(terminal.press(kCtrlC + kCtrlZ + kCtrlS + kCtrlQ + kCtrlO + kEnter + kUp + "\xe9"));
  EXPECT_EQ(terminal.received(), "<terminal> 03 1a 13 11 0f 0d 1b 5b 41 e9 ");
  EXPECT_FALSE(terminal.mode_is_as_found());
  ASSERT_TRUE(terminal.press("q"));
  EXPECT_TRUE(terminal.mode_is_as_found());
}

// Ctrl-Up and é have no PC bytes and vanish whole, so 08 directly follows F1's 00 3b. The second
// `press` is an Escape with nothing behind it, which counts as a key only once no sequence can
// follow.
TEST(Console, PcConsoleGetsAPcKeyboard) {
  Terminal terminal(probe("pc"));
  ASSERT_TRUE(terminal.press(kF1 + "\x1b[1;5Aé" + kBackspace + kEscape + kEscape + kEnter));
  ASSERT_TRUE(terminal.press(kEscape));
  EXPECT_EQ(terminal.row(0), "<pc> 00 3b 08 1b 1b 0d 1b");
}

TEST(Console, LongWorkIsShownAndOnlyARealKeyInterruptsIt) {
  Terminal terminal(probe("pc"));
  // F12 yields no PC bytes, so it must not count as a waiting key. If it did, the work would end
  // before Down (00 50) arrives.
  terminal.type("w\x1b[24~");
  ASSERT_TRUE(terminal.wait_for("working"));
  ASSERT_TRUE(terminal.press(kDown));
  EXPECT_EQ(terminal.row(0), "<pc> 77 working 00 50");
}

TEST(Console, TypeAheadAndTheModeFoundSurviveHandOvers) {
  Terminal terminal(probe("pc"));
  // `X` hands over after looking at Up without reading it. The next program must still get the raw
  // 1b 5b 41, not the PC pair 00 48 and not nothing.
  ASSERT_TRUE(terminal.press("X" + kUp + "x1"));
  EXPECT_EQ(terminal.row(0), "<pc> 58 <terminal> 1b 5b 41 78 <terminal> 31");
  EXPECT_EQ(terminal.cell(0, 0).background, Colour::blue);
  // "<pc> 58 " fills columns 0 to 7, so column 8 is the first cell that the next program writes,
  // without the blue left by the PC console.
  EXPECT_EQ(terminal.cell(0, 8).background, Colour::standard);
  ASSERT_TRUE(terminal.press("q"));
  EXPECT_TRUE(terminal.mode_is_as_found());
}

TEST(Console, RedrawsAfterAResizeAndLeavesNoColouredPage) {
  Terminal terminal(probe("pc"));
  ASSERT_TRUE(terminal.press("c"));
  // Wipes the screen behind the program's back, so blue in the last cell afterwards can only come
  // from a redraw.
  terminal.feed("\x1b[0m\x1b[2J");
  terminal.send_signal(SIGWINCH);
  ASSERT_TRUE(terminal.settle());
  EXPECT_EQ(terminal.cell(23, 79).background, Colour::blue);
  ASSERT_TRUE(terminal.press("q"));
  EXPECT_EQ(terminal.cell(23, 79).background, Colour::standard);
}

TEST(Console, WorksWithoutATerminalAndTakesTheEndOfInputForAHangUp) {
  // The pipe delivers `a` and a lone Escape and then ends. The Escape must still come out as 1b
  // before the end of input is taken for a hang-up.
  Terminal terminal(
      {.executable = "sh", .arguments = {"-c", R"(printf 'a\033' | "$0" pc)", KORVO_PROBE}});
  EXPECT_EQ(terminal.wait_for_exit(), SIGHUP);
  EXPECT_EQ(terminal.row(0), "<pc> 61 1b");
}

TEST(Signals, RequestsToEndAreOrderlyAndHarmlessOnesEndNothing) {
  for (const int number : {SIGTERM, SIGQUIT, SIGUSR1, SIGRTMIN}) {
    Terminal terminal(probe("terminal"));
    // The signals go to a program that was itself started by a hand-over, since ignored and
    // blocked signals are inherited through exec.
    ASSERT_TRUE(terminal.press("x"));
    for (const int harmless : {SIGINT, SIGTSTP, SIGPIPE, SIGXFSZ, SIGCHLD}) {
      terminal.send_signal(harmless);
    }
    ASSERT_TRUE(terminal.press("1"));
    terminal.send_signal(number);
    // The status is the signal's number because the probe returns `ending_signal()` from `main`;
    // it is not killed by the signal.
    EXPECT_EQ(terminal.wait_for_exit(), number);
    EXPECT_TRUE(terminal.mode_is_as_found());
  }
}

TEST(Signals, ARequestToEndDuringAHandOverReachesTheNextExecutable) {
  Launch launch = probe("terminal");
  // The signal arrives with the write that precedes the hand-over.
  launch.prefix = {"strace", "-o", "/dev/null", "-e", "inject=write:signal=TERM:when=2"};
  Terminal terminal(launch);
  terminal.type("x");
  EXPECT_EQ(terminal.wait_for_exit(), SIGTERM);
  // The second "<terminal>" shows that the hand-over went ahead. Exec discards handlers and
  // memory, so a request merely noted by the first program would be lost with it.
  EXPECT_EQ(terminal.row(0), "<terminal> 78 <terminal>");
  EXPECT_TRUE(terminal.mode_is_as_found());
}

TEST(Signals, HangUpEndsTheSession) {
  Terminal terminal(probe("pc"));
  ASSERT_TRUE(terminal.settle());
  terminal.hang_up();
  EXPECT_EQ(terminal.wait_for_exit(), SIGHUP);
}

TEST(Signals, CrashRestoresTheTerminalAndSaysSo) {
  Terminal terminal(probe("pc"));
  ASSERT_TRUE(terminal.settle());
  terminal.send_signal(SIGSEGV);
  EXPECT_EQ(terminal.wait_for_exit(), 255);
  EXPECT_THAT(terminal.received(), EndsWith("\x1b[0m\r\n  SIGNAL 11 CAUGHT!\r\n"));
  EXPECT_TRUE(terminal.mode_is_as_found());
}

TEST(Harness, PressReturnsOnlyWhenEveryKeyHasHadItsEffect) {
  for (const bool traced : {false, true}) {
    Launch launch = probe("terminal");
    if (traced) launch.prefix = {"strace", "-o", "/dev/null"};
    Terminal terminal(launch);
    for (int round = 0; round < 20; ++round) {
      ASSERT_TRUE(terminal.press("1"));
      ASSERT_THAT(terminal.received(), EndsWith("31 "));
      // In rounds 0 and 10 the probe sleeps for 30 ms and then replaces itself before it reads the
      // `2`, so a `press` that trusted a short silence would return too early.
      ASSERT_TRUE(terminal.press(round % 10 == 0 ? "px2" : "2"));
      ASSERT_THAT(terminal.received(), EndsWith("32 "));
    }
    // More than the terminal's input queue holds.
    ASSERT_TRUE(terminal.press(std::string(traced ? 50 : 5000, '1') + '3'));
    ASSERT_THAT(terminal.received(), EndsWith("33 "));
    terminal.send_signal(SIGTERM);
    EXPECT_FALSE(terminal.settle());
    EXPECT_EQ(terminal.wait_for_exit(), SIGTERM);
  }
}

}  // namespace
}  // namespace korvo::test
