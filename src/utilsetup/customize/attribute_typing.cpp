/*
 * Lets the user type the attribute sequences byte by byte, one full screen for each attribute.
 * Within a screen the position moves as the entries direct; running off the end leads to the next
 * attribute, and stepping back from the first position leads to the one before. Quitting abandons
 * the whole form. The bytes are changed in the caller's sequences as they are entered, so the
 * final result tells whether they may be kept.
 */
#include "runtime/form.h"
#include "terminal/screen/output.h"
#include "utilsetup/configuration/instructions.h"
#include "utilsetup/customize/attribute_editors.h"
#include "utilsetup/customize/character_entry.h"

namespace korvo {
namespace {

constexpr ByteGrammar kGrammar{.lone_comma_keeps = true, .has_jumps = true};
constexpr int kPositions = Sequence::kCapacity;
constexpr int kPositionsPerColumn = 16;
constexpr int kHeadingRow = 4;
constexpr int kSecondColumn = 40;
constexpr int kReminderRow = 14;

void explain_entries(const Workbench& bench) {
  bench.paint();
  print_lines(kFirstWorkRow,
              {"Specifying Screen Attributes", "",
               "The next 7 attributes can be entered as single ASCII characters, hexadecimal",
               "     numbers (base 16), or decimal numbers (base 10).", "",
               "ASCII characters must be preceded by a ',' (comma), hexadecimal values",
               "     by a '$' (dollar-sign). Decimal numbers do not require a prefix.",
               "Examples:  ,k     enters a lowercase ASCII 'k'.",
               "           $A9    enters a hexadecimal A9 (decimal 169)",
               "           123    enters a decimal 123.", "",
               "Entering RTN within a sequence will step past the current character without",
               "     changing the existing information.",
               "Entering a 'Q' (RTN) will return to the Specify Screen.  Nothing will have",
               "     been changed.", "Entering a '.' (period) (RTN) will terminate a sequence.",
               "Entering a '@' (RTN) will jump to the next sequence changing nothing.", "",
               "A maximum of 24 entries can be made for each sequence."});
  // The first attribute screen paints over this text, so the user has to release it.
  wait_for_return_key();
}

// Fills the left column downwards before the right one: position 17 stands at row 6, column 40.
CharacterEntry place_of(int position) {
  return {.row = kHeadingRow + 1 + position % kPositionsPerColumn,
          .col = position / kPositionsPerColumn * kSecondColumn};
}

// Shows the positions from `first` up to but not including `end`.
void show_positions(ByteView bytes, int first, int end) {
  for (int position = first; position < end; ++position) place_of(position).show(bytes[position]);
}

// Paints from the bytes as they are now, so a return to an attribute shows what was entered
// before.
void paint_attribute(const Workbench& bench, std::string_view caption, ByteView bytes) {
  constexpr std::string_view kTitle = "Specifying Attributes For ";
  bench.paint();
  print_text_at(kFirstWorkRow, 0, Attr::normal, kTitle);
  print_text_at(kFirstWorkRow, kTitle.size(), Attr::high, caption);
  for (const int col : {0, kSecondColumn})
    print_at(kHeadingRow, col, Attr::normal, " ASCII  HEX  DEC  NEW");
  show_positions(bytes, 0, kPositions);
  print_lines(
      kReminderRow,
      {"Q = Quit", "RTN steps past current character", ",k  enters ASCII 'k'",
       "$A9 enters hexadecimal A9 (decimal 169)", "123 enters a decimal 123",
       "'.' (period) (RTN) terminates a sequence", "'@' (RTN) will jump to the next sequence"},
      kSecondColumn);
}

// Starts at `position` and goes on until the position leaves the sequence at either end. Which end
// it was decides the move: below zero is back, past the last is next.
Move edit_sequence(Sequence& sequence, int position) {
  const Bytes bytes = editable_bytes(sequence);
  while (position >= 0 && position < kPositions) {
    const auto entry = place_of(position).ask(bytes[position], kGrammar);
    // No entry means a step back. At position 0 this gives -1, which ends the loop.
    if (!entry) {
      --position;
      continue;
    }
    // Bytes entered up to here stay in `sequence`; the caller learns from the abandoned form that
    // they do not count.
    if (entry->kind == ByteEntry::Kind::quit) return Move::abandon();
    const bool clears = entry->kind == ByteEntry::Kind::clear_rest;
    if (clears) sequence.characters.back() = '\0';
    const int next = apply_byte_entry(*entry, bytes, position);
    // Clearing at position 5 affects everything behind it, so 5 up to the last are shown again.
    // Any other entry is followed by a redraw of its own position alone.
    show_positions(bytes, position, clears ? kPositions : position + 1);
    position = next;
  }
  return position < 0 ? Move::back() : Move::next();
}

}  // namespace

bool type_attributes(const Workbench& bench, AttributeSequences& attributes) {
  explain_entries(bench);

  // Shared by all the steps, so it has to outlive run_form. It carries the direction of the last
  // move to the step that runs next.
  bool stepping_back = false;
  std::vector<Step> steps;
  for (const AttributeRow& attribute : kAttributes) {
    steps.emplace_back([&] {
      Sequence& sequence = attribute.in(attributes);
      paint_attribute(bench, attribute.caption, bytes_of(sequence));
      // Stepping back from the start of the third attribute opens the second at its last position,
      // so that backward movement carries on without a jump.
      const Move move = edit_sequence(sequence, stepping_back ? kPositions - 1 : 0);
      stepping_back = move.steps < 0;
      return move;
    });
  }
  // The question comes only after a completed form; quitting gives false without it.
  return run_form(steps) == FormEnd::completed && ask_are_you_sure();
}

}  // namespace korvo
