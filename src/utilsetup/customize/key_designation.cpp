/*
 * Lets the user press the keys of a station and records the bytes that each one sends.
 * KeyDesignation captures into its own copy of the station record, and the workbench receives that
 * copy only when every requested key has been captured and the user has confirmed. After each
 * round the copy is taken from the workbench again, which drops anything unconfirmed. One form
 * step keeps asking for a choice until the user quits or a key test passes.
 */
#include "runtime/form.h"
#include "terminal/entry/keys.h"
#include "terminal/screen/output.h"
#include "utilsetup/configuration/byte_entry.h"
#include "utilsetup/configuration/help_topics.h"
#include "utilsetup/customize/editors.h"
#include "utilsetup/customize/key_capture.h"
#include "utilsetup/customize/key_table.h"

namespace korvo {
namespace {

// Column 26 lies in the blanks behind "Select A Key To Designate", which is 25 characters long.
constexpr Field kChoiceField{.row = 4, .col = 26, .length = 2, .upper_case = true};
constexpr int kRequestRow = 6;
constexpr int kEndingRow = 7;
constexpr int kCodesTitleRow = 8;
constexpr int kFirstCodeRow = 9;
constexpr int kLastCodeRow = 10;
constexpr int kCodesPerRow = 19;
constexpr int kCodeWidth = 4;

// Returns the sequence inside `keys` itself, so assigning to it changes the record.
Sequence& sequence_of(KeySequences& keys, KeyCode code) {
  switch (code) {
    case KeyCode::up: return keys.up;
    case KeyCode::down: return keys.down;
    case KeyCode::left: return keys.left;
    case KeyCode::right: return keys.right;
    case KeyCode::backspace: return keys.backspace;
    case KeyCode::delete_character: return keys.delete_character;
    case KeyCode::escape: return keys.escape;
    // The codes of the function keys count down from f1, so f3 gives index 2. A code that fits no
    // case and no index makes `at` throw.
    default: return keys.function.at(static_cast<int>(KeyCode::f1) - static_cast<int>(code));
  }
}

// A row holds 19 codes, four columns each: position 20 stands at row 10, column 4.
void show_at_code(size_t position, std::string_view text) {
  const int index = static_cast<int>(position);
  print_text_at(kFirstCodeRow + index / kCodesPerRow, index % kCodesPerRow * kCodeWidth, Attr::high,
                text);
}

// Adds the codes from `from` on and leaves the earlier ones standing. Starting at 0 clears both
// rows first, so the old codes of a key vanish when the first byte of the new ones is stored.
void show_key_codes(ByteView codes, size_t from) {
  constexpr int kShownForZero = 128;
  if (from == 0) clear_lines(kFirstCodeRow, kLastCodeRow);
  for (size_t position = from; position < codes.size(); ++position)
    show_at_code(position,
                 format_to_buffer(":%3d", codes[position] ? codes[position] : kShownForZero));
}

/// False when the user abandons the designation.
bool capture_key_sequence(Sequence& sequence) {
  KeyCapture capture;
  auto state = KeyCapture::State::collecting;
  while (state == KeyCapture::State::collecting) {
    const size_t shown = capture.bytes().size();
    // Marks the place of the next code while the key is awaited.
    show_at_code(shown, ":");
    state = capture.take(read_key());
    if (common().message_shown) dismiss_message();
    // One byte can add several codes or none: ESC ESC shows nothing yet, and an `A` after them
    // brings three at once.
    if (capture.bytes().size() > shown) show_key_codes(text_bytes(capture.bytes()), shown);
  }
  // With `kept` the old sequence stays and the result is still true, so a designation of all keys
  // moves on to the next.
  if (state == KeyCapture::State::complete) sequence = capture.bytes();
  return state != KeyCapture::State::abandoned;
}

class KeyDesignation {
 public:
  explicit KeyDesignation(Workbench& bench) : bench_(bench), station_(bench.station()) {}

  void run() {
    paint();
    run_form({field_step(choice_, {.field = kChoiceField,
                                   .topic = kKeyChoiceHelp,
                                   .prepare = [&] { choice_.clear(); },
                                   .accept = [&] { return act_on(trim(choice_)); }})});
  }

 private:
  // Both a designation and a test that was left early come back to a repainted screen and a new
  // choice. A test that passes ends the whole option.
  Move act_on(std::string_view choice) {
    const int number = decimal_value(choice);
    if (choice == "Q") return Move::finish();
    if (choice == "T") {
      if (test_function_keys(bench_, station_.key_sequences)) return Move::finish();
    } else if (choice == "A") {
      // Ranges are half open and count from 0: choice 5 designates from 4 up to 5, `A` from 0 up
      // to 16.
      designate(0, kKeyCount);
    } else if (number >= 1 && number <= kKeyCount) {
      designate(number - 1, number);
    } else {
      return reject();
    }
    paint();
    return Move::again();
  }

  /// For all stations, each receives this console's whole definition along with the keys.
  void designate(int first, int end) {
    print_at(kEndingRow, 0, Attr::normal, "Press ESC ESC RETURN To End Sequence");
    int key = first;
    while (key < end && designate_key(key)) ++key;
    // `key` reaches `end` only if no key was abandoned. Giving up at the third of sixteen
    // therefore loses the first two as well.
    if (key == end && ask_are_you_sure()) bench_.replace(station_);
    // Brings the copy back in line with the workbench, whether or not it was just replaced.
    station_ = bench_.station();
  }

  // False when the user abandons this key, which ends the round in `designate`.
  bool designate_key(int key) {
    ask_to_press(kRequestRow, kKeys[key]);
    print_at(kCodesTitleRow, 0, Attr::normal, "Key Codes Currently Designated");
    show_key_codes(codes_of(key), 0);
    if (!capture_key_sequence(sequence_of(station_.key_sequences, kKeys[key].code))) return false;
    show_key(key);
    return true;
  }

  ByteView codes_of(int key) {
    return used_bytes(editable_bytes(sequence_of(station_.key_sequences, kKeys[key].code)));
  }

  // The number in brackets is how many bytes the key has now.
  void show_key(int key) {
    print_at(row_of_key(key), column_of_key(key), Attr::high, "%2d-%-30.30s (%2d)", key + 1,
             kKeys[key].caption, codes_of(key).size());
  }

  void paint() {
    bench_.paint();
    print_at(kFirstWorkRow, 0, Attr::normal,
             "  *** This Option Is For Specifying Your Function/Cursor Movement Keys ***");
    print_at(kKeyHeadingRow, 0, Attr::normal,
             "   Key Description%15r Keys     Key Description%15r Keys", ' ', ' ');
    // The rule goes one row above the heading, so the line between the columns runs through the
    // heading too.
    draw_key_columns(kKeyHeadingRow - 1);
    for (int key = 0; key < kKeyCount; ++key) show_key(key);
    print_at(kChoiceField.row, 0, Attr::normal,
             "Select A Key To Designate    (1-%d,A=All,T=Test Keys,Q=Quit)", kKeyCount);
  }

  Workbench& bench_;
  // Holds captured keys until they are confirmed; the test uses it as well.
  StationRecord station_;
  std::string choice_;
};

}  // namespace

void designate_function_keys(Workbench& bench) { KeyDesignation(bench).run(); }

}  // namespace korvo
