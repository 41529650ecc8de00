/*
 * Feeds byte sequences to the two key parsers and compares the PC bytes that come out.
 * `parse_pc_key` gives no value while more input could still change the meaning, and
 * `parse_unfinished_pc_key` then decides as if nothing more will come.
 */
#include "platform/console/pc_keyboard.h"

#include <gtest/gtest.h>

namespace korvo::host {
namespace {

using namespace std::string_literals;

/// The PC bytes for `input` followed by silence.
std::string translate(std::string_view input) {
  std::string bytes;
  while (!input.empty()) {
    // `value_or` evaluates its argument each time, but the unfinished reading is used only when
    // the first parser gives no value. Either way the key's length must be above zero, or the loop
    // would not end.
    const PcKey key = parse_pc_key(input).value_or(parse_unfinished_pc_key(input));
    bytes += key.bytes;
    input.remove_prefix(key.length);
  }
  return bytes;
}

// A broken sequence stops at the byte that cannot belong to it, and that byte is read afresh: ESC
// [ 1 ; before a carriage return disappears, while the return is kept. The `s` suffix keeps the
// NULs, at which a plain literal would be cut short.
TEST(PcKeyboard, TranslatesEachTerminalsKeysAndDropsTheRestWhole) {
  const struct {
    const char* subject;
    std::string input, bytes;
  } cases[] = {
      {"xterm F1-F4", "\033OP\033OQ\033OR\033OS", "\0\x3B\0\x3C\0\x3D\0\x3E"s},
      {"rxvt F1-F4", "\033[11~\033[12~\033[13~\033[14~", "\0\x3B\0\x3C\0\x3D\0\x3E"s},
      {"Linux F1-F5", "\033[[A\033[[B\033[[C\033[[D\033[[E", "\0\x3B\0\x3C\0\x3D\0\x3E\0\x3F"s},
      {"F5-F9", "\033[15~\033[17~\033[18~\033[19~\033[20~", "\0\x3F\0\x40\0\x41\0\x42\0\x43"s},
      {"arrows", "\033[A\033[B\033[D\033[C", "\0\x48\0\x50\0\x4B\0\x4D"s},
      {"application arrows", "\033OA\033OB\033OD\033OC", "\0\x48\0\x50\0\x4B\0\x4D"s},
      {"Delete, Backspace", "\033[3~\x7F\b", "\0\x53\b\b"s},
      {"Escape before other keys", "\033\033\r\033x\033\033[A\033",
       "\033\033\r\033x\033\0\x48\033"s},
      {"Escape before a lone introducer", "\033O\r\033[", "\033O\r\033["},
      {"unknown sequences", "a\033[21~\033[1;5A\033O2P\033[2$b\033[<0;3;4M", "ab"},
      {"broken sequences", "\033[1;\r\033[2\033[B\033[15", "\r\0\x50"s},
      {"NUL and non-ASCII", "a\0é€b"s, "ab"},
  };
  for (const auto& [subject, input, bytes] : cases) EXPECT_EQ(translate(input), bytes) << subject;
}

TEST(PcKeyboard, WaitsForTheRestOfASequence) {
  for (const char* start : {"\033", "\033[", "\033O", "\033[[", "\033[15"}) {
    // `start + 1` leaves the Escape byte out of the failure message.
    EXPECT_EQ(parse_pc_key(start), std::nullopt) << start + 1;
  }
}

}  // namespace
}  // namespace korvo::host
