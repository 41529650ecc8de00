/*
 * Draws the key columns that the designation and test screens share, and runs the test. The test
 * puts the given keys in force through a trial station and asks for each key until the decoded
 * code is the expected one or the user goes back.
 */
#include "utilsetup/customize/key_table.h"

#include "terminal/entry/keys.h"
#include "terminal/entry/prompts.h"
#include "terminal/screen/frame.h"
#include "utilsetup/configuration/instructions.h"

namespace korvo {
namespace {

constexpr int kDividerColumn = 39;
constexpr int kRequestRow = 10;

void paint_test_screen(const Workbench& bench) {
  bench.paint();
  print_lines(kFirstWorkRow,
              {"*** Testing The Function/Cursor Movement Keys ***", "",
               "Press Each Function/Cursor Movement Prompted For Below.", "",
               "If The Key Asked For Was Pressed, The Next Key Will Be Prompted For.",
               "If The Next Key Is Not Prompted For, Press 'Q' To Return To The Specifying",
               "Screen And Respecify That Key."});
  // This screen has no column headings, so the rule takes their row.
  draw_key_columns(kKeyHeadingRow);
}

// Repeats until the right key comes, which gives true, or the user leaves, which gives false.
bool test_key(int key) {
  for (;;) {
    // One blank stays between the request and the cursor.
    const KeyCode pressed = read_key_at(kRequestRow, ask_to_press(kRequestRow, kKeys[key]) + 1);
    const char character = upper_case_char(character_of(pressed));
    // Looked at before the comparison, so these two characters leave the test whichever key is
    // asked for.
    if (character == 'Q' || character == '-') return false;

    const bool passed = pressed == kKeys[key].code;
    print_at(row_of_key(key), column_of_key(key), Attr::high, "%-30.30s %s", kKeys[key].caption,
             passed ? "OK    " : "\aNot OK");
    // Bytes still waiting, such as the rest of a sequence that was not recognised, would otherwise
    // answer the next request.
    discard_typed_keys();
    if (passed) return true;
  }
}

}  // namespace

void draw_key_columns(int rule_row) {
  draw_rule(rule_row);
  for (int row = rule_row + 1; row <= kLastWorkRow; ++row)
    print_at(row, kDividerColumn, Attr::normal, "%c", vertical_line());
}

int ask_to_press(int row, const KeyRow& key) {
  constexpr std::string_view kOpening = "Please Press The ";
  constexpr std::string_view kClosing = " Key";
  // The opening is 17 characters long, so for "F2" the caption ends at 19 and the function returns
  // 23.
  const int caption_end = static_cast<int>(kOpening.size() + key.caption.size());
  print_text_at(clear_line(row), 0, Attr::normal, kOpening);
  print_text_at(row, kOpening.size(), Attr::high, key.caption);
  print_text_at(row, caption_end, Attr::normal, kClosing);
  return caption_end + static_cast<int>(kClosing.size());
}

bool test_function_keys(const Workbench& bench, const KeySequences& keys) {
  // Has to stay in scope for the whole test, since the keys are decoded by what it puts in force.
  const TrialStation trial([&](StationRecord& station) { station.key_sequences = keys; });
  paint_test_screen(bench);
  for (int key = 0; key < kKeyCount; ++key) {
    // The first key that the user gives up on ends the test; the keys after it are not asked for.
    if (!test_key(key)) return false;
  }
  print_at(clear_line(kRequestRow), 0, Attr::high, "\aAll Keys Passed.");
  wait_for_return_key();
  return true;
}

}  // namespace korvo
