#include "harness/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <system_error>
#include <utility>

namespace korvo::test {
namespace {

using Clock = std::chrono::steady_clock;
using testing::AssertionResult;

constexpr int kKilledBySignal = 128;
constexpr int kLongestNapMilliseconds = 8;

/// After one time-out the test has failed, and its other waits need not take as long.
constexpr std::chrono::seconds kPatienceAfterFailure{1};

std::string in_quotes(std::string_view text) { return '"' + std::string(text) + '"'; }

}  // namespace

Terminal::Terminal(const Launch& launch) : prefixed_(!launch.prefix.empty()) {
  const winsize size{kRows, kColumns, 0, 0};
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::system_error(errno, std::generic_category(), "openpty");
  }
  for (const int descriptor : {master_, slave_}) fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, O_NONBLOCK);
  mode_found_ = mode();
  child_ = start_process(launch, slave_);
  if (child_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
}

Terminal::~Terminal() {
  if (!exit_status_) {
    // A tracer is left to see the program go: only then are its locks sure to be released.
    kill(process_id(), SIGKILL);
    patience_ = kPatienceAfterFailure;
    if (prefixed_) static_cast<void>(wait_until([] { return false; }));
  }
  if (!exit_status_) {
    kill(-child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  close(slave_);
}

void Terminal::type(std::string_view keys) {
  if (!std::exchange(has_typed_, true)) {
    const auto is_raw = [&] { return exit_status_ || !(mode().c_lflag & ICANON); };
    EXPECT_TRUE(wait_until(is_raw, "a raw terminal"));
  }
  unsent_ += keys;
  exchange();
}

AssertionResult Terminal::settle() {
  const auto is_settled = [&] { return exit_status_ ? *exit_status_ == 0 : awaits_key(); };
  AssertionResult result = wait_until(is_settled, "the program to ask for a key");
  exchange();
  return result;
}

AssertionResult Terminal::press(std::string_view keys) {
  if (!is_running()) return failure("No program reads " + testing::PrintToString(keys));
  type(keys);
  return settle();
}

AssertionResult Terminal::wait_for(std::string_view text) {
  return wait_until([&] { return shows(text); }, in_quotes(text));
}

AssertionResult Terminal::wait_for_row(int row, std::string_view text) {
  return wait_until([&] { return row_shows(row, text); },
                    in_quotes(text) + " on row " + std::to_string(row));
}

AssertionResult Terminal::wait_until(const std::function<bool()>& condition,
                                     std::string_view what) {
  const Clock::time_point deadline = Clock::now() + patience_;
  for (int round = 0;; ++round) {
    exchange();
    if (condition()) return testing::AssertionSuccess();
    if (exit_status_ || Clock::now() > deadline) break;
    pollfd output{master_, POLLIN, 0};
    poll(&output, 1, std::min(1 + round / 16, kLongestNapMilliseconds));
  }
  patience_ = kPatienceAfterFailure;
  return failure("Waited in vain for " + std::string(what));
}

int Terminal::wait_for_exit() {
  EXPECT_TRUE(wait_until([&] { return exit_status_.has_value(); }, "the program to end"));
  return exit_status_.value_or(-1);
}

bool Terminal::is_running() {
  exchange();
  return !exit_status_;
}

void Terminal::hang_up() {
  exchange();
  close(std::exchange(master_, -1));
}

void Terminal::send_signal(int number) {
  if (is_running()) kill(process_id(), number);
}

pid_t Terminal::process_id() const {
  const std::vector<pid_t> tree = process_tree(child_);
  return prefixed_ && tree.size() > 1 ? tree[1] : child_;
}

bool Terminal::mode_is_as_found() const {
  const termios now = mode();
  return now.c_iflag == mode_found_.c_iflag && now.c_oflag == mode_found_.c_oflag &&
         now.c_cflag == mode_found_.c_cflag && now.c_lflag == mode_found_.c_lflag &&
         std::ranges::equal(now.c_cc, mode_found_.c_cc);
}

void Terminal::exchange() {
  // The end is noticed first, so that the program's last output is never left behind.
  if (int status = 0; !exit_status_ && waitpid(child_, &status, WNOHANG) == child_) {
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : kKilledBySignal + WTERMSIG(status);
  }
  if (master_ < 0) return;
  if (!unsent_.empty()) {
    unsent_.erase(0, std::max<ssize_t>(write(master_, unsent_.data(), unsent_.size()), 0));
  }
  std::array<char, 4096> bytes;
  for (ssize_t count = 0; (count = read(master_, bytes.data(), bytes.size())) > 0;) {
    feed({bytes.data(), static_cast<std::size_t>(count)});
  }
}

// A pseudo-terminal delivers bytes some time after the write. Unlike FIONREAD, poll and read finish
// that delivery before they answer that there is nothing.
bool Terminal::keys_are_unread() const {
  pollfd input{slave_, POLLIN, 0};
  return !unsent_.empty() || poll(&input, 1, 0) != 0;
}

// A sleep that is seen after the queue was seen empty began after the last key was read. The second
// look is for keys that a terminal not yet raw was hiding.
bool Terminal::awaits_key() const {
  return !keys_are_unread() && std::ranges::any_of(process_tree(child_), sleeps_until_key) &&
         !keys_are_unread();
}

termios Terminal::mode() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

AssertionResult Terminal::failure(const std::string& reason) const {
  const std::string state =
      exit_status_ ? "ended with status " + std::to_string(*exit_status_) : "is still running";
  return testing::AssertionFailure() << reason << "; the program " << state << ".\n" << picture();
}

}  // namespace korvo::test
