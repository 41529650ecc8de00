#include "platform/console/input.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/console/console.h"
#include "platform/console/hand_over.h"
#include "platform/console/pc_keyboard.h"
#include "platform/console/signals.h"

namespace korvo::host {
namespace {

using std::chrono::milliseconds;

constexpr const char* kUnreadVariable = "KORVO_UNREAD_KEYS";

/// The silence that tells the Escape key from the start of a sequence.
constexpr milliseconds kSequenceGap{40};

std::string unread;             ///< Taken from the terminal, as it sent them.
std::optional<PcKey> next_key;  ///< What `unread` starts with, once that is known.
std::optional<char> scan_code;  ///< The second half of a key whose NUL has been read.

enum class Arrival { byte, nothing, end };

Arrival receive_byte(std::optional<milliseconds> limit) {
  for (;;) {
    switch (wait_on(STDIN_FILENO, Direction::input, limit)) {
      case Wakening::timed_out: return Arrival::nothing;
      case Wakening::ending: return Arrival::end;
      case Wakening::resized: show_console(); continue;
      case Wakening::ready: break;
    }
    char byte = 0;
    const ssize_t count = read(STDIN_FILENO, &byte, 1);
    if (count == 1) {
      unread += byte;
      return Arrival::byte;
    }
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) return Arrival::end;
  }
}

PcKey complete_pc_key() {
  for (;;) {
    if (auto key = parse_pc_key(unread)) return *key;
    if (receive_byte(kSequenceGap) != Arrival::byte) return parse_unfinished_pc_key(unread);
  }
}

/// Whether `unread` starts with a key, after waiting up to `limit` for one to begin.
bool await_key(std::optional<milliseconds> limit) {
  for (;;) {
    if (unread.empty()) {
      const Arrival arrival = receive_byte(limit);
      if (arrival == Arrival::end) note_hang_up();
      if (arrival != Arrival::byte) return false;
    }
    if (!is_pc_console() || next_key) return true;
    if (PcKey key = complete_pc_key(); key.bytes.empty()) {
      unread.erase(0, key.length);
    } else {
      next_key = std::move(key);
    }
  }
}

char take_key_byte() {
  const PcKey key = is_pc_console() && next_key ? *next_key : PcKey{1, unread.substr(0, 1)};
  next_key.reset();
  unread.erase(0, key.length);
  if (key.bytes.size() > 1) scan_code = key.bytes.back();
  return key.bytes.front();
}

}  // namespace

void hand_over_unread_keys() { leave_for_next_executable(kUnreadVariable, unread); }

void take_over_unread_keys() {
  if (unread.empty()) unread = left_by_previous_executable(kUnreadVariable);
  leave_for_next_executable(kUnreadVariable, {});
}

std::optional<std::uint8_t> read_console() {
  show_console();
  if (ending_signal() != 0) return std::nullopt;
  if (scan_code) return std::exchange(scan_code, std::nullopt);
  if (!await_key(std::nullopt)) return std::nullopt;
  return take_key_byte();
}

bool console_key_waiting() {
  show_console_if_due();
  return scan_code || await_key(milliseconds::zero()) || ending_signal() != 0;
}

}  // namespace korvo::host
