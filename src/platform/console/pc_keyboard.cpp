/*
 * Translates the start of a terminal's input into one PC key at a time. Each result says how many
 * host bytes it used, even when they yield no key, so the caller can drop them and go on.
 */
#include "platform/console/pc_keyboard.h"

#include <algorithm>
#include <array>

namespace korvo::host {
namespace {

constexpr char kBackspace = 0x08;
constexpr char kEscape = 0x1B;
constexpr unsigned char kRubOut = 0x7F;

/// ESC and `[` or `O`.
constexpr std::size_t kIntroducerLength = 2;
constexpr std::size_t kLongestSequence = 256;

// Unused places in `sequences` are empty and match nothing, as a complete sequence has at least
// two characters after its ESC.
struct ExtendedKey {
  char scan_code;
  std::array<std::string_view, 3> sequences;  ///< Each without its ESC.
};

constexpr std::array<ExtendedKey, 14> kExtendedKeys{{
    {0x3B, {"OP", "[11~", "[[A"}},  // F1
    {0x3C, {"OQ", "[12~", "[[B"}},
    {0x3D, {"OR", "[13~", "[[C"}},
    {0x3E, {"OS", "[14~", "[[D"}},
    {0x3F, {"[15~", "[[E"}},
    {0x40, {"[17~"}},
    {0x41, {"[18~"}},
    {0x42, {"[19~"}},
    {0x43, {"[20~"}},      // F9
    {0x48, {"[A", "OA"}},  // up
    {0x50, {"[B", "OB"}},  // down
    {0x4B, {"[D", "OD"}},  // left
    {0x4D, {"[C", "OC"}},  // right
    {0x53, {"[3~"}},       // Delete
}};

PcKey plain_key(unsigned char byte) {
  // NUL would be taken for the first half of an extended key, and bytes above 0x7F are dropped one
  // by one.
  if (byte == 0 || byte > kRubOut) return {1, {}};
  return {1, {byte == kRubOut ? kBackspace : static_cast<char>(byte)}};
}

PcKey extended_key(std::string_view sequence) {
  for (const ExtendedKey& key : kExtendedKeys) {
    if (std::ranges::count(key.sequences, sequence.substr(1)) > 0) {
      return {sequence.size(), {'\0', key.scan_code}};
    }
  }
  return {sequence.size(), {}};
}

/// rxvt ends its shifted keys with `$`, which elsewhere would continue the sequence.
bool ends_sequence(char byte) { return (byte >= '@' && byte <= '~') || byte == '$'; }
bool continues_sequence(char byte) { return byte >= ' ' && byte < '@'; }

}  // namespace

std::optional<PcKey> parse_pc_key(std::string_view input) {
  if (input.empty()) return std::nullopt;
  if (input[0] != kEscape) return plain_key(input[0]);
  if (input.size() == 1) return std::nullopt;
  // Escape takes one byte here, and the byte after it is parsed as a key of its own.
  if (input[1] != '[' && input[1] != 'O') return plain_key(kEscape);

  // The second `[` of `ESC [ [ A` would itself end the sequence, so the scan starts behind it and
  // finds F1 at the `A`.
  const bool linux_function_key = input.substr(1).starts_with("[[");
  for (std::size_t i = kIntroducerLength + (linux_function_key ? 1 : 0); i < input.size(); ++i) {
    if (ends_sequence(input[i])) return extended_key(input.substr(0, i + 1));
    // The byte that breaks a sequence off is not consumed, so an ESC here can start the next key.
    if (!continues_sequence(input[i]) || i == kLongestSequence) {
      return parse_unfinished_pc_key(input.substr(0, i));
    }
  }
  return std::nullopt;
}

PcKey parse_unfinished_pc_key(std::string_view input) {
  // With at most ESC and `[` or `O`, the Escape key was pressed and the second byte stays as a
  // character. Anything longer is a broken sequence and is dropped whole.
  return input.size() <= kIntroducerLength ? plain_key(kEscape) : PcKey{input.size(), {}};
}

}  // namespace korvo::host
