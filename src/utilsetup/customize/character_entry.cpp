/*
 * Shows a byte in three notations and reads its replacement in a field behind them; both methods
 * take the column from field_column, so the field covers the value that is shown.
 */
#include "utilsetup/customize/character_entry.h"

#include "terminal/entry/prompts.h"
#include "terminal/screen/output.h"
#include "utilsetup/configuration/help_topics.h"

namespace korvo {

int CharacterEntry::field_column() const {
  constexpr int kValuesWidth = 18;
  // The values take 16 columns behind the caption, and two blanks follow. Without a caption, an
  // entry at column 40 has its field at 58.
  return col + caption_width + kValuesWidth;
}

void CharacterEntry::show(Byte byte) const {
  // Bytes below the blank are control characters and would act on the screen instead of showing.
  print_at(row, col, Attr::normal, "%-*s   ,%c   $%-2x  %3d", caption_width, caption,
           byte < ' ' ? ' ' : byte, byte, byte);
  print_at(row, field_column(), Attr::high, "%-3d", byte);
}

std::optional<ByteEntry> CharacterEntry::ask(Byte byte, ByteGrammar grammar) const {
  std::string text = format_to_buffer("%-3d", byte);
  const Field field{.row = row, .col = field_column(), .length = kByteEntryLength};
  if (ask_field(field, text, kCharacterEntryHelp) != FieldExit::back)
    return parse_byte_entry(text, grammar);
  // Puts the stored byte back over whatever was typed into the field.
  show(byte);
  return std::nullopt;
}

}  // namespace korvo
