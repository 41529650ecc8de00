// The sixteen keys that a station defines, as the designation and the test both list them.
#pragma once

#include "terminal/entry/key_decoder.h"
#include "utilsetup/customize/workbench.h"

namespace korvo {

struct KeyRow {
  std::string_view caption;
  KeyCode code;
};

inline constexpr int kKeyCount = 16;
inline constexpr std::array<KeyRow, kKeyCount> kKeys{{
    {"F1 (Help)", KeyCode::f1},
    {"F2", KeyCode::f2},
    {"F3", KeyCode::f3},
    {"F4", KeyCode::f4},
    {"F5", KeyCode::f5},
    {"F6 (Lookup Windows)", KeyCode::f6},
    {"F7 (Clear To End Of Field)", KeyCode::f7},
    {"F8 (Undo Field Changes)", KeyCode::f8},
    {"F9 (Insert/Change Toggle)", KeyCode::f9},
    {"Cursor Up", KeyCode::up},
    {"Cursor Down", KeyCode::down},
    {"Cursor Left", KeyCode::left},
    {"Cursor Right", KeyCode::right},
    {"Backspace Cursor", KeyCode::backspace},
    {"Delete Characters", KeyCode::delete_character},
    {"Escape", KeyCode::escape},
}};

inline constexpr int kKeyHeadingRow = 12;

// The keys stand in two columns of eight.
constexpr int row_of_key(int key) { return kKeyHeadingRow + 1 + key % (kKeyCount / 2); }
constexpr int column_of_key(int key) { return key < kKeyCount / 2 ? 0 : 40; }

/// A rule across `rule_row`, and from there down the line between the two columns.
void draw_key_columns(int rule_row);

/// Returns the column behind the request.
int ask_to_press(int row, const KeyRow& key);

/// Asks for each key in turn with `keys` in force. False when the user goes back.
[[nodiscard]] bool test_function_keys(const Workbench& bench, const KeySequences& keys);

}  // namespace korvo
