#pragma once

#include <deque>
#include <functional>

#include "core/layouts/configuration.h"

namespace korvo {

/// A key that the station defines by a sequence, or any other byte as it was typed.
enum class KeyCode : int16_t {
  f1 = -1,
  f2 = -2,
  f3 = -3,
  f4 = -4,
  f5 = -5,
  f6 = -6,
  f7 = -7,
  f8 = -8,
  f9 = -9,
  up = -11,
  down = -12,
  left = -13,
  right = -14,
  backspace = -15,
  delete_character = -16,
  escape = -17,

  none = 0,  ///< Ends the bytes of a sequence that fitted no key.
  control_c = 3,
  tab = 9,
  enter = 13,
  control_z = 26,
};

constexpr KeyCode key_of(char c) { return static_cast<KeyCode>(static_cast<uint8_t>(c)); }

/// NUL for a key that is no character.
constexpr char character_of(KeyCode key) {
  return key > KeyCode::none ? static_cast<char>(key) : '\0';
}

/// Turns the bytes from a keyboard into keys. Bytes that fit no sequence are delivered one by one.
class KeyDecoder {
 public:
  using ByteSource = std::function<uint8_t()>;

  KeyCode next(const KeySequences& sequences, const ByteSource& read_byte);

 private:
  KeyCode decode_key_sequence(uint8_t first, const KeySequences& sequences,
                              const ByteSource& read_byte);

  std::deque<uint8_t> replay_;
};

}  // namespace korvo
