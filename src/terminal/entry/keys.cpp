/*
 * Hands out keyboard input from one byte source, which gives back a pushed-back key first and
 * otherwise waits on the console. Echo, decoding and the pause watch are layers over that source
 * and share its single push-back slot. When the console read yields nothing, the process ends
 * there, so callers get a key or do not return.
 */
#include "terminal/entry/keys.h"

#include <optional>
#include <utility>

#include "core/process/leaving.h"
#include "platform/console/console.h"
#include "platform/console/signals.h"
#include "terminal/screen/output.h"
#include "terminal/screen/window_table.h"
#include "terminal/screen/writer.h"

namespace korvo {
namespace {

std::optional<char> pushed_back_key;

char next_byte() {
  if (pushed_back_key) return *std::exchange(pushed_back_key, std::nullopt);
  writer::show_cursor();
  const auto byte = host::read_console();
  if (!byte) exit_program(host::ending_signal());
  return static_cast<char>(*byte);
}

}  // namespace

char read_key(Echo echo) {
  const char key = next_byte();
  if (echo == Echo::on) is_direct_video() ? put_char(key) : writer::write_character(key);
  return key;
}

// Asks the console only, so a pushed-back key does not count as waiting.
bool key_waiting() {
  flush_console_output();
  return host::console_key_waiting();
}

void discard_typed_keys() {
  while (key_waiting()) read_key();
}

void push_back_key(char key) { pushed_back_key = key; }

KeyCode read_decoded_key() {
  static KeyDecoder decoder;
  return decoder.next(common().active_station.key_sequences,
                      [] { return static_cast<uint8_t>(read_key()); });
}

KeyCode read_key_at(int row, int col) {
  move_cursor(row, col);
  return read_decoded_key();
}

bool InterruptWatch::pause_requested() {
  while (watching_ && key_waiting()) {
    const char key = upper_case_char(read_key());
    // Another key resets the count: "!x!" leaves the watch on, while "!!" reaches 2 and ends it
    // for the rest of this object's life.
    exclamations_ = key == '!' ? exclamations_ + 1 : 0;
    watching_ = exclamations_ < 2;
    if (key == 'S') return true;
  }
  return false;
}

}  // namespace korvo
