// How the bytes of control sequences, printer codes and window characters are typed:
// ",k" for a character, "$A9" in hexadecimal, "169" in decimal, and a few commands.
#pragma once

#include <string>
#include <vector>

#include "core/base/bytes.h"

namespace korvo {

inline constexpr int kByteEntryLength = 3;

struct ByteGrammar {
  bool lone_comma_keeps = false;  ///< Otherwise it enters 0.
  bool has_jumps = false;         ///< ';' is like '@', and either may have a number behind it.
  bool has_quit = true;           ///< Otherwise Q is a text like any other, and enters 0.
};

struct ByteEntry {
  enum class Kind {
    keep,
    store,       ///< `value` is the byte.
    clear_rest,  ///< Of the sequence, from this position on.
    keep_rest,
    jump,  ///< Over `value` positions, maybe past the end of the sequence.
    quit,
  };

  Kind kind = Kind::keep;
  int value = 0;  ///< The byte stored, or the positions jumped over.

  bool operator==(const ByteEntry&) const = default;
};

ByteEntry parse_byte_entry(std::string_view text, ByteGrammar grammar = {});

/// Changes `sequence` as an entry at `position` asks. Returns the position to edit next, which is
/// the size of the sequence when it is done, as it is after a jump past its end.
int apply_byte_entry(ByteEntry entry, Bytes sequence, int position);

/// Up to the last byte that is not 0.
ByteView used_bytes(ByteView sequence);

/// A byte as a column of ASCII characters shows it.
constexpr char ascii_or_blank(Byte byte) {
  return byte >= ' ' && byte <= '~' ? static_cast<char>(byte) : ' ';
}

/// The bytes of a text field that may be edited: all but its terminator.
template <size_t N>
Bytes editable_bytes(Text<N>& text) {
  return bytes_of(text).first(Text<N>::kCapacity);
}

}  // namespace korvo
