#include "terminal/entry/key_decoder.h"

#include <string>

namespace korvo {
namespace {

struct KeySequenceRow {
  KeyCode code;
  std::string_view sequence;
};

/// In the order in which they are tried.
std::array<KeySequenceRow, 16> key_sequence_table(const KeySequences& keys) {
  const auto& f = keys.function;
  return {{{KeyCode::up, keys.up},
           {KeyCode::down, keys.down},
           {KeyCode::left, keys.left},
           {KeyCode::right, keys.right},
           {KeyCode::f1, f[0]},
           {KeyCode::f2, f[1]},
           {KeyCode::f3, f[2]},
           {KeyCode::f4, f[3]},
           {KeyCode::f5, f[4]},
           {KeyCode::f6, f[5]},
           {KeyCode::f7, f[6]},
           {KeyCode::f8, f[7]},
           {KeyCode::f9, f[8]},
           {KeyCode::backspace, keys.backspace},
           {KeyCode::delete_character, keys.delete_character},
           {KeyCode::escape, keys.escape}}};
}

/// Seven bits only, so that a stored 80h stands for a received 0.
bool begins_with(std::string_view sequence, uint8_t byte) {
  return ((character_at(sequence, 0) ^ byte) & 0x7F) == 0;
}

}  // namespace

KeyCode KeyDecoder::next(const KeySequences& sequences, const ByteSource& read_byte) {
  if (!replay_.empty()) {
    const uint8_t byte = replay_.front();
    replay_.pop_front();
    return KeyCode{byte};
  }
  const uint8_t first = read_byte();
  for (const auto& [code, sequence] : key_sequence_table(sequences)) {
    if (!begins_with(sequence, first)) continue;
    return sequence.size() <= 1 ? code : decode_key_sequence(first, sequences, read_byte);
  }
  return KeyCode{first};
}

KeyCode KeyDecoder::decode_key_sequence(uint8_t first, const KeySequences& sequences,
                                        const ByteSource& read_byte) {
  std::string rest;
  for (bool may_go_on = true; may_go_on;) {
    rest += static_cast<char>(read_byte());
    may_go_on = false;
    for (const auto& [code, sequence] : key_sequence_table(sequences)) {
      if (!begins_with(sequence, first) || sequence.empty()) continue;
      if (sequence.substr(1) == rest) return code;
      // Another byte is read only while some sequence is longer and still fits all of them.
      may_go_on =
          may_go_on || (rest.size() + 1 < sequence.size() && sequence.substr(1).starts_with(rest));
    }
  }
  replay_.assign(rest.begin(), rest.end());
  replay_.push_back(0);
  return KeyCode{first};
}

}  // namespace korvo
