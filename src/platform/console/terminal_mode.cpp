/*
 * Switches the terminal between raw mode and the mode it was found in, and writes bytes to it in
 * full. `mode_found` is filled while there is a mode to go back to, and a copy in the environment
 * carries it across executables.
 */
#include "platform/console/terminal_mode.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/console/hand_over.h"

namespace korvo::host {
namespace {

constexpr const char* kModeVariable = "KORVO_TERMINAL_MODE";

std::optional<termios> mode_found;

termios raw_form_of(termios mode) {
  // The line's speed, word size and parity are the site's business and stay as they are.
  mode.c_iflag &= ~(BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON);
  mode.c_oflag &= ~OPOST;
  // Without ISIG, Ctrl-C arrives as byte 3 instead of raising a signal.
  mode.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

}  // namespace

void enter_raw_mode() {
  termios mode{};
  if (mode_found || tcgetattr(STDIN_FILENO, &mode) != 0) return;

  const std::string inherited = left_by_previous_executable(kModeVariable);
  // After a hand-over `tcgetattr` reports the raw mode, so the inherited one replaces it. A value
  // of another size is ignored.
  if (inherited.size() == sizeof mode) std::memcpy(&mode, inherited.data(), sizeof mode);
  leave_for_next_executable(kModeVariable, {reinterpret_cast<const char*>(&mode), sizeof mode});
  mode_found = mode;

  const termios raw = raw_form_of(mode);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void restore_terminal_mode() {
  if (mode_found) tcsetattr(STDIN_FILENO, TCSANOW, &*mode_found);
}

void leave_raw_mode() {
  restore_terminal_mode();
  mode_found.reset();
  leave_for_next_executable(kModeVariable, {});
}

void send_to_terminal(std::string_view bytes) {
  while (!bytes.empty()) {
    if (const ssize_t sent = write(STDOUT_FILENO, bytes.data(), bytes.size()); sent > 0) {
      // A write may take just part of the bytes, and the loop goes on with the rest.
      bytes.remove_prefix(sent);
    } else if (sent < 0 && errno == EAGAIN) {
      // A non-blocking output that is full is waited for without a time limit.
      pollfd output{STDOUT_FILENO, POLLOUT, 0};
      poll(&output, 1, -1);
    } else if (sent == 0 || errno != EINTR) {
      return;
    }
  }
}

}  // namespace korvo::host
