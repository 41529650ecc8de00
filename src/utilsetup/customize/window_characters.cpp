#include "runtime/form.h"
#include "terminal/screen/output.h"
#include "utilsetup/configuration/instructions.h"
#include "utilsetup/customize/character_entry.h"
#include "utilsetup/customize/editors.h"

namespace korvo {
namespace {

struct EditedCharacterRow {
  std::string_view caption;
  char WindowCharacters::*character;
};

constexpr EditedCharacterRow kCharacters[] = {
    {"Upper Left Corner", &WindowCharacters::corner_upper_left},
    {"Upper Right Corner", &WindowCharacters::corner_upper_right},
    {"Lower Left Corner", &WindowCharacters::corner_lower_left},
    {"Lower Right Corner", &WindowCharacters::corner_lower_right},
    {"Vertical Line", &WindowCharacters::vertical_line},
    {"Horizontal Line", &WindowCharacters::horizontal_line},
    {"Field Editing Fill", &WindowCharacters::field_fill},
};

constexpr ByteGrammar kGrammar{.lone_comma_keeps = true, .has_jumps = true, .has_quit = false};
constexpr int kFirstCharacterRow = 12;
constexpr int kCaptionWidth = 20;
constexpr Field kSampleField{.row = 19, .col = 22, .length = 20};
constexpr int kSampleWindowRow = 10;
constexpr int kSampleWindowColumn = 60;

void show_instructions() {
  print_lines(
      kFirstWorkRow,
      {"*** This Option Is For Specifying Window and Field Editing Characters ***",
       "The characters can be entered as single ASCII characters, hexadecimal numbers",
       "(base 16), or decimal numbers (base 10).", "",
       "ASCII characters must be preceded by a ',' (comma), hexadecimal values by a",
       "'$' (dollar-sign). Decimal numbers do not require a prefix.",
       "Examples:  ,k     enters a lowercase ASCII 'k'.",
       "           $A9    enters a hexadecimal A9 (decimal 169)",
       "           123    enters a decimal 123.", "                     ASCII  HEX  DEC  NEW"});
}

void draw_sample_window(const WindowCharacters& window) {
  int row = kSampleWindowRow;
  const auto draw = [&](char left, std::string_view inside, char right) {
    print_at(row++, kSampleWindowColumn, Attr::error, "%c%-13s%c", left, inside, right);
  };
  const std::string edge = format_to_buffer("%13r", window.horizontal_line);
  draw(window.corner_upper_left, edge, window.corner_upper_right);
  for (const char* text :
       {"  This is a", "", "  test of a", "", "   typical", "", "   message", "", "   window."})
    draw(window.vertical_line, text, window.vertical_line);
  draw(window.corner_lower_left, edge, window.corner_lower_right);
}

Move edit_character(const CharacterEntry& place, char& character, const WindowCharacters& window) {
  const Byte before = character;
  const auto entry = place.ask(before, kGrammar);
  if (!entry) return Move::back();
  const Byte after =
      entry->kind == ByteEntry::Kind::store ? static_cast<Byte>(entry->value) : before;
  character = static_cast<char>(after);
  place.show(after);
  if (after != before) draw_sample_window(window);
  return Move::next();
}

Move try_sample_field(char fill) {
  print_lines(kSampleField.row, {"Sample Editing Field",
                                 "Sample Field Shown Using Current Data Entry Field Definition"});
  const TrialStation trial([&](StationRecord& station) { station.window.field_fill = fill; });
  std::string text;
  const FieldExit exit = ask_field(kSampleField, text, kStandardKeysHelp);
  blank_at(kSampleField.row, 0, kSampleWindowColumn - 1);
  return exit == FieldExit::back ? Move::back() : Move::next();
}

}  // namespace

void specify_window_characters(Workbench& bench) {
  WindowCharacters window = bench.station().window;
  bench.paint();
  show_instructions();
  draw_sample_window(window);

  std::vector<Step> steps;
  int row = kFirstCharacterRow;
  for (const EditedCharacterRow& each : kCharacters) {
    const CharacterEntry place{
        .row = row++, .caption_width = kCaptionWidth, .caption = each.caption};
    char& character = window.*each.character;
    place.show(character);
    steps.emplace_back([&, place] { return edit_character(place, character, window); });
  }
  steps.emplace_back([&] { return try_sample_field(window.field_fill); });
  steps.emplace_back([] { return ask_are_you_sure() ? Move::finish() : Move::to(0); });

  if (run_form(steps) == FormEnd::completed)
    bench.change([&](StationRecord& station) { station.window = window; });
}

}  // namespace korvo
