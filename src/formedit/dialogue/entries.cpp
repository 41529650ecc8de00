/*
 * Turns typed text into values for the dialogue: ask_entry tells stepping back from an empty
 * entry, and number_step packs prompt, redisplay and follow-up into one Step.
 */
#include "formedit/dialogue/entries.h"

#include "core/base/numbers.h"
#include "runtime/selection.h"
#include "terminal/screen/output.h"

namespace korvo {

std::optional<std::string> ask_entry(const Field& field, std::string preset,
                                     const HelpTopic& topic) {
  if (ask_field(field, preset, topic) == FieldExit::back) return std::nullopt;
  return preset;
}

std::optional<int> entered_number(std::string_view entry, std::optional<int> if_blank) {
  if (is_blank(entry)) return if_blank;
  // The 16-bit type limits an accepted number to the range -32768 to 32767.
  int16_t number = 0;
  if (parse_int_field(trim(entry), number) != Result::ok) return std::nullopt;
  return number;
}

Step number_step(int& number, const Field& field, const HelpTopic& topic,
                 std::function<Move()> accept, std::function<void()> on_back) {
  // The field and the callbacks are stored in the Step, but number is held by reference and must
  // outlive it; its value at each run becomes the preset.
  return [&number, field, topic, accept = std::move(accept), on_back = std::move(on_back)] {
    const auto entry = ask_entry(field, number == 0 ? "" : format_to_buffer("%d", number), topic);
    if (!entry) {
      blank_field(field);
      if (on_back) on_back();
      return Move::back();
    }
    number = decimal_value(*entry);
    print_at(field.row, field.col, Attr::high, "%2d", number);
    return accept();
  };
}

}  // namespace korvo
