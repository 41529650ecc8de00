/*
 * Lets the user pick each screen attribute by its number in a palette painted on the same screen.
 * The form has one step for each row of kAttributes and a last one that asks for confirmation. All
 * picks land in a copy of the station's sequences, which goes back to the workbench only after
 * that confirmation. A station without a palette is sent to typed entry instead, under the same
 * rule.
 */
#include "runtime/form.h"
#include "terminal/screen/output.h"
#include "terminal/screen/window_table.h"
#include "terminal/screen/writer.h"
#include "utilsetup/customize/attribute_editors.h"
#include "utilsetup/customize/editors.h"
#include "utilsetup/customize/palette.h"

namespace korvo {
namespace {

constexpr int kChoicesPerColumn = 16;
constexpr int kChoiceWidth = 5;
constexpr int kSingleColumn = 38;
constexpr int kQuestionRow = 19;
constexpr int kCaptionColumn = 35;

// With direct video the first character of the choice is itself the attribute. Otherwise the whole
// sequence is sent, and `unrecorded` has to be alive while that happens.
void switch_to(const Sequence& choice) {
  if (is_direct_video()) return use_pc_attribute(choice.characters[0]);
  const UnrecordedOutput unrecorded;
  print_console_text(choice);
}

/// A PC console and a terminal cannot show each other's attributes; the numbers are then plain.
void show_palette(std::span<const Sequence> palette, const StationRecord& station) {
  const bool can_show = is_direct_video() == (station.screen_access != ScreenWriter::terminal);
  // Up to 16 choices stand in one column in the middle. A longer palette starts at the left edge:
  // index 17 comes one row down in the second column, at column 5.
  const int left = palette.size() <= kChoicesPerColumn ? kSingleColumn : 0;
  for (int index = 0; index < std::ssize(palette); ++index) {
    move_cursor(kFirstWorkRow + index % kChoicesPerColumn,
                left + index / kChoicesPerColumn * kChoiceWidth);
    set_attribute(Attr::normal);
    if (can_show) switch_to(palette[index]);
    print_to_screen("%3d", index + 1);
  }
  // Without this the last choice would stay in force for whatever is printed next.
  set_attribute(Attr::normal);
}

/// `chosen` is the entry that was accepted for this attribute before, if any.
Move pick_attribute(const AttributeRow& attribute, std::span<const Sequence> palette,
                    std::string& chosen, AttributeSequences& attributes) {
  const int caption_length = static_cast<int>(attribute.caption.size());
  print_at(clear_line(kQuestionRow), 0, Attr::normal,
           "Please Select Screen Attribute For %*r      (1-%d)", caption_length, ' ',
           palette.size());
  print_text_at(kQuestionRow, kCaptionColumn, attribute.flags, attribute.caption);

  std::string entry = chosen;
  // The field lies in the six blanks that the question leaves behind the caption. For "Help
  // Messages", 13 characters long, it takes columns 50 to 52, and the bracket opens at 54.
  const FieldExit exit = edit_field(
      {.row = kQuestionRow, .col = kCaptionColumn + caption_length + 2, .length = 3}, entry);
  if (exit == FieldExit::help) return Move::again();
  if (exit == FieldExit::back) return Move::back();
  // A blank entry leaves the sequence as it is, and `chosen` too, so a number accepted earlier is
  // offered again on the next visit.
  if (is_blank(entry)) return Move::next();

  const int number = decimal_value(entry);
  // Numbers on the screen count from 1: in a palette of 20 the entry 20 takes index 19, and 21 is
  // rejected.
  if (number < 1 || number > std::ssize(palette)) return reject();
  attribute.in(attributes) = palette[number - 1];
  chosen = entry;
  return Move::next();
}

}  // namespace

bool select_attributes_from_palette(const Workbench& bench, std::span<const Sequence> palette,
                                    AttributeSequences& attributes) {
  bench.paint();
  show_palette(palette, bench.station());

  std::vector<Step> steps;
  for (const AttributeRow& attribute : kAttributes) {
    // Each step owns its `chosen`, and `mutable` lets it last from one visit to the next.
    // `attribute` refers to an element of kAttributes, not to a copy, so it is still valid when
    // the form runs after this loop.
    steps.emplace_back([&, chosen = std::string()]() mutable {
      return pick_attribute(attribute, palette, chosen, attributes);
    });
  }
  // Declining leads back to the last attribute with the picks kept.
  steps.emplace_back([] { return ask_are_you_sure() ? Move::finish() : Move::back(); });
  return run_form(steps) == FormEnd::completed;
}

void specify_screen_attributes(Workbench& bench) {
  AttributeSequences attributes = bench.station().attribute_sequences;
  const std::vector<Sequence> palette = palette_of(bench.station());
  const bool confirmed = palette.empty()
                             ? type_attributes(bench, attributes)
                             : select_attributes_from_palette(bench, palette, attributes);
  if (confirmed)
    bench.change([&](StationRecord& station) { station.attribute_sequences = attributes; });
}

}  // namespace korvo
