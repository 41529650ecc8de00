/*
 * Turns what is typed for one byte into an entry, and applies that entry to a sequence.
 * parse_byte_entry only reads the text; apply_byte_entry changes the bytes and returns the next
 * position. Quitting and keeping the rest both return the size, so a caller that must tell them
 * apart looks at the entry's kind.
 */
#include "utilsetup/configuration/byte_entry.h"

#include <charconv>

#include "core/base/text.h"

namespace korvo {
namespace {

using Kind = ByteEntry::Kind;

/// The leading digits, in either case; 0 when there are none.
int parse_hex_digits(std::string_view text) {
  // The value stays 0 when from_chars finds no digits or a number too large for it.
  unsigned value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return static_cast<int>(value);
}

// The cast keeps the low eight bits, so 300 is stored as 44.
ByteEntry stored(int value) { return {Kind::store, static_cast<Byte>(value)}; }

// A jump command without a positive number ends the editing and keeps the rest.
ByteEntry jump_over(int positions) {
  return positions > 0 ? ByteEntry{Kind::jump, positions} : ByteEntry{Kind::keep_rest};
}

}  // namespace

ByteEntry parse_byte_entry(std::string_view text, ByteGrammar grammar) {
  if (text.empty()) return {Kind::keep};
  const char first = upper_case_char(text.front());
  const std::string_view rest = text.substr(1);

  // The comma is tested first so that any character can follow it: ",Q" stores a Q and ",," a
  // comma. `rest` is taken from the text as typed, so its case is kept.
  if (first == ',')
    return rest.empty() && grammar.lone_comma_keeps ? ByteEntry() : stored(character_at(rest, 0));
  if (first == '$') return stored(parse_hex_digits(rest));
  if (first == '.') return {Kind::clear_rest};
  if (grammar.has_jumps && (first == '@' || first == ';')) return jump_over(decimal_value(rest));
  if (first == '@') return {Kind::keep_rest};
  if (grammar.has_quit && first == 'Q') return {Kind::quit};
  return stored(decimal_value(text));
}

int apply_byte_entry(ByteEntry entry, Bytes sequence, int position) {
  const int end = static_cast<int>(sequence.size());
  switch (entry.kind) {
    case Kind::store: sequence[position] = static_cast<Byte>(entry.value); [[fallthrough]];
    case Kind::keep: return position + 1;
    // The cap makes a long jump end at the size. In ten bytes, from position 2, a jump of 3 gives
    // 6 and a jump of 20 gives 10.
    case Kind::jump: return position + 1 + std::min(entry.value, end - position - 1);
    case Kind::clear_rest: fill_bytes(sequence.subspan(position), 0); break;
    case Kind::keep_rest:
    case Kind::quit: break;
  }
  return end;
}

ByteView used_bytes(ByteView sequence) {
  // Without a byte other than 0 the search returns npos, and adding 1 wraps it to 0, which gives
  // an empty view. Zeros between other bytes are kept.
  return sequence.first(as_text(sequence).find_last_not_of('\0') + 1);
}

}  // namespace korvo
