/*
 * Edits a terminal description in a fixed chain of console questions, from the name through the
 * control sequences to the cursor addressing. Each question writes its answer into the station at
 * once, and the first quit ends the chain, so values already entered stay in the caller's record.
 * A final N runs through all questions again, with the earlier answers now shown as the current
 * values.
 */
#include "utilsetup/station/custom_terminal.h"

#include <utility>

#include "terminal/entry/keys.h"
#include "terminal/screen/output.h"
#include "utilsetup/configuration/byte_entry.h"
#include "utilsetup/configuration/instructions.h"
#include "utilsetup/station/console_dialogue.h"

// The questions of this file answer false when the user quits.

namespace korvo {
namespace {

struct SequenceRow {
  std::string_view caption;
  Sequence StationRecord::*sequence;
};

// Asked in this order. These seven, the two offsets, the order and the encoding make up the 11
// that explain_entries announces, so a new row changes that number too.
constexpr SequenceRow kSequences[] = {
    {"Clear screen", &StationRecord::clear_screen},
    {"Screen print initiate", &StationRecord::screen_print},
    {"Aux. Port On", &StationRecord::aux_on},
    {"Aux. Port Off", &StationRecord::aux_off},
    {"Lead in", &StationRecord::cursor_lead_in},
    {"Mid lead", &StationRecord::cursor_mid},
    {"Lead out", &StationRecord::cursor_lead_out},
};

constexpr int kCommandBoxWidth = 61;
constexpr std::string_view kCommands[] = {
    "Entering RTN within a sequence will step past the",
    "current character without changing the existing",
    "information.",
    "",
    "Entering a 'Q' (RTN) will return to Select line. Nothing",
    "will have been changed.",
    "",
    "Entering a '.' (period) (RTN) will terminate a sequence.",
    "",
    "Entering a '@' (RTN) will jump to the next terminal",
    "characteristic, retaining previous values.",
    "",
    "A maximum of 24 entries can be made for each terminal",
    "characteristic.",
};

constexpr std::string_view kOffsetNote[] = {"",
                                            "The characteristics ROW & COLUMN offset each require",
                                            "the entry of a single decimal number.", ""};

void show_box(const std::vector<std::string>& rows) {
  scroll_console_clear();
  for (const std::string& row : rows) print_to_screen("%s\n", row);
}

// Only the first page waits for a key; the second stays on the screen above the first question.
void explain_entries() {
  Instructions forms = byte_forms("The next 11 terminal-characteristic sequences can be");
  forms.insert(forms.end(), {"", "", "                 Touch RTN To Continue"});
  show_box(instruction_box(forms));
  read_key();
  show_box(instruction_box(kCommands, kCommandBoxWidth));
}

// Return alone or an entry starting with @ keeps the current name. Q is taken as a name here, so
// this question cannot quit.
void ask_name(StationRecord& station) {
  scroll_console_clear();
  station.name.characters.back() = '\0';
  print_to_screen("Current terminal name is %s for console number %d\n\n", station.name,
                  common().console_number);
  print_to_screen("New terminal name (22 character maximum) ==> ");
  const std::string name = read_line_echo(kStationNameLength);
  if (!name.empty() && !name.starts_with('@')) station.name = name;
}

// Each byte takes four characters after the leading colon, so a line is printed after 18 bytes, at
// 1 + 18 x 4 = 73 characters. std::exchange hands over the full line and leaves a new one holding
// just the colon; a line with nothing after its colon is not printed.
void list_bytes(ByteView bytes) {
  constexpr size_t kLongestLine = 70;
  std::string line = ":";
  for (const Byte byte : bytes) {
    line += format_to_buffer("%3d:", byte);
    if (line.size() > kLongestLine) print_to_screen("%s\n", std::exchange(line, ":"));
  }
  if (line.size() > 1) print_console_text(line);
}

bool edit_code_sequence(Sequence& sequence) {
  const Bytes bytes = editable_bytes(sequence);
  // Declared outside the loop because the kind of the last entry decides below how the sequence is
  // closed.
  ByteEntry entry;
  for (int position = 0; position < std::ssize(bytes);) {
    const Byte byte = bytes[position];
    // The four backspaces put the cursor on the first of the three blanks between the colons.
    print_to_screen("\ncharacter #%2d =  ,%c  = $%2x = %3d   new value = :   :\b\b\b\b", position,
                    ascii_or_blank(byte), byte, byte);
    entry = parse_byte_entry(read_line_echo(kByteEntryLength));
    if (entry.kind == ByteEntry::Kind::quit) return false;
    position = apply_byte_entry(entry, bytes, position);
  }
  // After keep_rest the last character stays as it is; after any other ending that place gets a
  // NUL.
  if (entry.kind != ByteEntry::Kind::keep_rest) sequence.characters.back() = '\0';
  scroll_console_clear();
  return true;
}

// all_of stops at the first sequence in which the user quits, so the later ones are not asked.
bool ask_sequences(StationRecord& station) {
  return std::ranges::all_of(kSequences, [&](const SequenceRow& row) {
    print_to_screen("\n\n%s ", row.caption);
    list_bytes(used_bytes(bytes_of(station.*row.sequence)));
    print_to_screen("\n\n                ASCII   HEX   DEC\n               -------------------");
    return edit_code_sequence(station.*row.sequence);
  });
}

// An entry that starts with neither a digit nor Q, such as Return or @, leaves the offset alone
// and goes on to the next question.
bool ask_offset(std::string_view caption, uint8_t& offset) {
  print_to_screen("\nCurrent %s is %d\n\nNew %s = :   :\b\b\b\b", caption, offset, caption);
  const std::string entry = upper_case_string(read_line_echo(kByteEntryLength));
  if (is_digit(character_at(entry, 0))) {
    offset = static_cast<uint8_t>(decimal_value(entry));
    print_to_screen("\nNow %s is %d\n\n\n\n\n", caption, offset);
  }
  return !entry.starts_with('Q');
}

bool ask_offsets(StationRecord& station) {
  show_box(instruction_box(kOffsetNote));
  if (!ask_offset("ROW offset", station.row_offset)) return false;
  print_to_screen("\n");
  return ask_offset("COLUMN offset", station.column_offset);
}

bool ask_order(char& row_first) {
  const auto in_words = [&] { return row_first == 'Y' ? "YES" : "NO"; };
  print_to_screen("\n\nIs ROW transmitted first? \nCurrently = %s", in_words());
  const char answer = read_one_of("YN@Q", "      Select (Y/N):  ");
  if (answer == 'Y' || answer == 'N') {
    row_first = answer;
    print_to_screen("\nNow = %s\n\n\n", in_words());
  }
  return answer != 'Q';
}

// Every digit sets a value: 2 and 3 choose the ASCII forms, and any other, such as 1 or 7, chooses
// binary. Return or a letter keeps the current setting.
bool ask_encoding(CoordinateEncoding& encoding) {
  print_to_screen(
      "\n\nCursor information transmitted as :"
      "\n\n   1 = BINARY (single character)"
      "\n   2 = Two character ASCII"
      "\n   3 = Three character ASCII"
      "\n\nCurrently set to %d ----- Select: ",
      encoding);
  const char answer = read_answer();
  if (is_digit(answer)) {
    encoding = answer == '2'   ? CoordinateEncoding::two_digits
               : answer == '3' ? CoordinateEncoding::three_digits
                               : CoordinateEncoding::binary;
    print_to_screen("\nNow set to %d", encoding);
  }
  return answer != 'Q';
}

}  // namespace

bool edit_custom_terminal(StationRecord& station) {
  for (;;) {
    ask_name(station);
    explain_entries();
    if (!ask_sequences(station) || !ask_offsets(station) || !ask_order(station.row_first) ||
        !ask_encoding(station.coordinate_encoding))
      return false;
    const char answer =
        read_one_of("YNQ", "\n\n\n\nHave you entered all these characteristics correctly? (Y/N) ");
    if (answer != 'N') return answer == 'Y';
  }
}

}  // namespace korvo
