/*
 * Turns signals into state that the rest of the console layer can look at when it suits. Requests
 * to end and resizes set atomic flags, crashes report and leave at once, and `wait_on` sleeps in a
 * way that notices the flags. Between two executables the requests are blocked rather than
 * handled, so that they stay pending until the next one has its handlers in place.
 */
#include "platform/console/signals.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>

#include "platform/console/ansi_renderer.h"
#include "platform/console/console.h"
#include "platform/console/terminal_mode.h"

namespace korvo::host {
namespace {

constexpr std::array kEndingSignals{SIGHUP,    SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                    SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kCrashStatus = 255;

std::atomic<int> ending{0};
std::atomic<bool> resized{false};

// The exchange succeeds only while `ending` is 0, so the first request is the one reported and
// later ones do not replace it.
void on_ending(int number) {
  int none = 0;
  ending.compare_exchange_strong(none, number);
}

void on_resize(int /*number*/) { resized = true; }

// Runs inside the signal handler, hence the fixed buffer and `to_chars` in place of a string. The
// text goes out before the mode is restored, so it needs `\r\n`, and `_exit` skips destructors and
// exit handlers.
void on_crash(int number) {
  if (is_pc_console()) send_to_terminal(kPlainRendition);
  std::array<char, 4> digits{};
  send_to_terminal("\r\n  SIGNAL ");
  send_to_terminal({digits.data(), std::to_chars(digits.begin(), digits.end(), number).ptr});
  send_to_terminal(" CAUGHT!\r\n");
  restore_terminal_mode();
  _exit(kCrashStatus);
}

void handle(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART | SA_ONSTACK;
  // All signals that can be blocked wait while a handler runs, so one handler does not interrupt
  // another.
  sigfillset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

/// A crash may be an overflow of the stack, so its handler needs another.
void provide_signal_stack() {
  static std::array<char, 64 * 1024> room;
  stack_t stack{};
  // An alternate stack that is already in place is kept.
  if (sigaltstack(nullptr, &stack) != 0 || !(stack.ss_flags & SS_DISABLE)) return;
  stack = {.ss_sp = room.data(), .ss_flags = 0, .ss_size = room.size()};
  sigaltstack(&stack, nullptr);
}

template <class Action>
void for_each_ending_signal(Action action) {
  for (const int number : kEndingSignals) action(number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) action(number);
}

/// Blocks or unblocks the signals that set a flag, and returns the mask as it was.
sigset_t mask_flag_signals(int how) {
  sigset_t flagged;
  sigemptyset(&flagged);
  sigaddset(&flagged, SIGWINCH);
  for_each_ending_signal([&](int number) { sigaddset(&flagged, number); });
  sigset_t before;
  sigprocmask(how, &flagged, &before);
  return before;
}

Wakening poll_unmasked(pollfd watched, std::optional<std::chrono::milliseconds> limit) {
  const auto milliseconds = limit ? limit->count() : 0;
  // A limit of 1500 ms becomes 1 s and 500,000,000 ns.
  const timespec time{milliseconds / 1000, milliseconds % 1000 * 1'000'000};
  sigset_t none;
  sigemptyset(&none);
  while (ending == 0) {
    // The flag is left set here. The caller must clear it through `take_resize`, or the next
    // unlimited wait for input returns at once.
    if (resized && !limit && watched.events == POLLIN) return Wakening::resized;
    // The empty mask applies for the length of the sleep alone. A signal that came after the flags
    // were checked is still pending, so it interrupts `ppoll` and the loop looks again.
    const int count = ppoll(&watched, 1, limit ? &time : nullptr, &none);
    if (count == 0) return Wakening::timed_out;
    // Other errors count as ready, so that the caller's own read or write meets the failure.
    if (count > 0 || errno != EINTR) return Wakening::ready;
  }
  return Wakening::ending;
}

}  // namespace

void install_signal_handlers() {
  provide_signal_stack();
  ignore_write_signals();
  handle(SIGINT, SIG_IGN);
  handle(SIGTSTP, SIG_IGN);
  handle(SIGCHLD, SIG_DFL);  // Ignored, it would take the spooler's exit status with it.
  handle(SIGWINCH, on_resize);
  for (const int number : kCrashSignals) handle(number, on_crash);
  for_each_ending_signal([](int number) { handle(number, on_ending); });
  // This has to come last: a request held by the previous executable is delivered here, and needs
  // `on_ending` in place to be recorded instead of ending the process.
  mask_flag_signals(SIG_UNBLOCK);
}

int ending_signal() { return ending; }

void ignore_write_signals() {
  handle(SIGPIPE, SIG_IGN);
  handle(SIGXFSZ, SIG_IGN);
}

void hold_ending_signals() {
  mask_flag_signals(SIG_BLOCK);
  // Raised after the block, the recorded signal stays pending across the exec. Before it,
  // `on_ending` would merely swallow it.
  if (ending != 0) raise(ending);
}

void note_hang_up() { on_ending(SIGHUP); }

bool take_resize() { return resized && resized.exchange(false); }

Wakening wait_on(int descriptor, Direction direction,
                 std::optional<std::chrono::milliseconds> limit) {
  const short events = direction == Direction::input ? POLLIN : POLLOUT;
  const sigset_t before = mask_flag_signals(SIG_BLOCK);
  const Wakening wakening = poll_unmasked({descriptor, events, 0}, limit);
  // Restoring the earlier mask, rather than unblocking, keeps signals blocked if
  // `hold_ending_signals` had blocked them.
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return wakening;
}

}  // namespace korvo::host
