// One byte on a full screen: as a character, in hexadecimal and in decimal, then its entry field.
#pragma once

#include <optional>

#include "utilsetup/configuration/byte_entry.h"

namespace korvo {

struct CharacterEntry {
  int row = 0;
  int col = 0;
  int caption_width = 0;
  std::string_view caption{};

  void show(Byte byte) const;

  /// Nothing when the user steps back.
  std::optional<ByteEntry> ask(Byte byte, ByteGrammar grammar) const;

 private:
  int field_column() const;
};

}  // namespace korvo
