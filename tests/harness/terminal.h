// A program on an 80x24 pseudo-terminal, and the person sitting at it.
//
//   Terminal terminal({.executable = program, .environment = {{"QFILES", "FILES/"}},
//                      .folder = site});
//   ASSERT_TRUE(terminal.press("12" + kEnter));
//   EXPECT_TRUE(terminal.shows("Company Name")) << terminal.picture();
//   EXPECT_EQ(terminal.cursor(), (Position{5, 20}));
//   ASSERT_TRUE(terminal.press(kEscape));
//   EXPECT_EQ(terminal.wait_for_exit(), 0);
//
// Prefer `press`: once it returns, the screen and the files are final, so a test can also assert
// that something is absent. Use `type` and `wait_for` only while the program is busy, or polls for
// keys as it waits for another station; the rest of the screen may then be still on its way.
//
// The screen (harness/screen.h) moves on only during the calls below. Every wait that fails says
// why and prints the screen; it fails at once when the program has ended.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "harness/keys.h"
#include "harness/process.h"
#include "harness/screen.h"

namespace korvo::test {

class Terminal : public Screen {
 public:
  explicit Terminal(const Launch& launch);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  /// Kills the program if it still runs.
  ~Terminal();

  /// Sends keys without waiting for their effect. The first keys are held back until the program
  /// has made the terminal raw.
  void type(std::string_view keys);

  /// Waits until the program has read every key, sleeps until the next one, and all that it wrote
  /// is on the screen; hand-overs are followed. Ending with status 0 is a success too.
  testing::AssertionResult settle();

  /// `type`, then `settle`.
  testing::AssertionResult press(std::string_view keys);

  testing::AssertionResult wait_for(std::string_view text);
  testing::AssertionResult wait_for_row(int row, std::string_view text);

  /// The condition may look at anything, files included.
  testing::AssertionResult wait_until(const std::function<bool()>& condition,
                                      std::string_view what = "the condition");

  /// The exit status, or 128 plus the signal that killed it. A program that stays fails the test.
  int wait_for_exit();
  bool is_running();

  /// Closes the line, as a lost connection does.
  void hang_up();

  /// To the program, not to its prefix. `settle` first, so that its handlers are in place.
  void send_signal(int number);

  /// The program's process, behind any prefix.
  pid_t process_id() const;

  /// Whether the line's settings (echo, line editing and so on) are those the program found.
  bool mode_is_as_found() const;

 private:
  /// Passes on keys and output until neither can move, and notices the program's end.
  void exchange();
  bool keys_are_unread() const;
  bool awaits_key() const;
  termios mode() const;
  testing::AssertionResult failure(const std::string& reason) const;

  int master_ = -1;
  int slave_ = -1;  ///< Kept open to look at the input queue and the mode.
  pid_t child_ = -1;
  bool prefixed_;
  bool has_typed_ = false;
  termios mode_found_{};
  std::string unsent_;
  std::optional<int> exit_status_;
  std::chrono::seconds patience_{60};
};

}  // namespace korvo::test
