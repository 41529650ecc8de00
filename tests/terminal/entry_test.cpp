// Key decoding, the field editor and the select line.
#include "core/process/leaving.h"
#include "support/console.h"
#include "terminal/entry/keys.h"
#include "terminal/entry/prompts.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/popup.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Entry = ConsoleTest;

// The bytes are handed out one at a time on demand. at() throws if the decoder reads past the end,
// and the final count catches one that stopped short. A single decoder serves the whole string
// because it carries unmatched bytes over to later keys.
std::vector<int> decode(const KeySequences& sequences, std::string_view bytes, size_t keys) {
  KeyDecoder decoder;
  std::vector<int> codes;
  size_t next = 0;
  while (codes.size() < keys)
    codes.push_back(static_cast<int>(decoder.next(sequences, [&] { return bytes.at(next++); })));
  EXPECT_EQ(next, bytes.size());
  return codes;
}

TEST(KeyDecoder, MatchesSequencesAndReplaysWhatFitsNone) {
  KeySequences keys;
  keys.up = "\33[A";
  keys.down = "\33[B";
  keys.left = "\13";
  // A NUL would end the sequence, so \x80 stands for it: the bytes 0 and M below decode as right,
  // -14.
  keys.right = "\x80M";
  keys.escape = "\33\33";
  EXPECT_THAT(decode(keys, {"\33[B\13\0M\33\33z", 9}, 5), ElementsAre(-12, -13, -14, -17, 'z'));
  // No sequence has Z after ESC [, so the three bytes come back one by one, closed by a 0, before
  // q is read as a key of its own.
  EXPECT_THAT(decode(keys, "\33[Zq", 5), ElementsAre(27, '[', 'Z', 0, 'q'));
  // The byte after the longest sequence that could still fit is the next key's.
  KeySequences crossed;
  crossed.up = "\33[AB";
  crossed.down = "\33OAC";
  // ESC [ A fits only up and a C in fourth place only down, so matching each position against any
  // sequence would find a key where there is none.
  EXPECT_THAT(decode(crossed, "\33[ACz", 6), ElementsAre(27, '[', 'A', 'C', 0, 'z'));
  EXPECT_THAT(decode(crossed, "\33OAC\33[AB", 2), ElementsAre(-12, -11));

  keys.up.characters.fill('x');  // No NUL: the sequence ends with its field.
  EXPECT_THAT(decode(keys, std::string(25, 'x'), 1), ElementsAre(-11));
}

TEST_F(Entry, FieldEditorKeys) {
  struct Case {
    std::string keys;
    FieldExit exit;
    std::string value;
    Field field = {.row = 5, .col = 10, .length = 5};
  };
  const Field empty{.row = 5, .col = 10, .length = 5, .upper_case = true, .starts_empty = true};
  const Field look_up{.row = 5, .col = 10, .length = 5, .offers_look_up = true};
  const Field cutting{.row = 5, .col = 10, .length = 5, .enter_always_cuts = true};
  // Enter after typing cuts the rest of the old text, so X gives X, while Down keeps it: XBC. In
  // insert mode the five columns take X and Y before ABC and refuse Z. Right, Delete and Backspace
  // turn ABC into AC and then C.
  for (const Case& each : std::vector<Case>{
           {kEnter, FieldExit::accepted, "ABC"},
           {"X" + kEnter, FieldExit::accepted, "X"},
           {"X" + kDown, FieldExit::accepted, "XBC"},
           {kF9 + "XYZ" + kEnter, FieldExit::accepted, "XYABC"},
           {"1234567" + kEnter, FieldExit::accepted, "12345"},
           {kRight + kDelete + kBackspace + kDown, FieldExit::accepted, "C"},
           {kRight + kF7 + kDown, FieldExit::accepted, "A    "},
           {"XY" + kF8 + kF2 + kF6 + kDown, FieldExit::forward, "ABC"},
           {"X" + kUp, FieldExit::back, "XBC"},
           {"@" + kUp, FieldExit::back, "ABC"},
           {"@" + kDown, FieldExit::accepted, "@"},
           {"X" + kTab + kLeft + kTab, FieldExit::back, "ABC"},
           {"X" + kF1, FieldExit::help, "ABC"},
           {kCtrlZ + "?a" + kEnter, FieldExit::accepted, "ABC"},
           {"q" + kEnter, FieldExit::accepted, "Q", empty},
           {"X" + kF6, FieldExit::look_up, "XBC", look_up},
           {kEnter, FieldExit::accepted, "", cutting},
       }) {
    SCOPED_TRACE(testing::PrintToString(each.keys));
    std::string value = "ABC";
    FieldExit exit{};
    type(each.keys);
    show([&] { exit = edit_field(each.field, value); });
    EXPECT_EQ(exit, each.exit);
    EXPECT_EQ(value, each.value);
    if (exit == FieldExit::help || exit == FieldExit::look_up) continue;
    EXPECT_EQ(trim(screen.row(5)), trim(each.value));
    EXPECT_FALSE(screen.shows("F6=Look-Up"));
  }
}

TEST_F(Entry, TheModeStandsOnTheBottomRuleOrOnTheWindowsLastRow) {
  std::string value = "ABC";
  const auto edit = [&](const std::string& keys) {
    type(keys + kEnter);
    std::ignore = edit_field({.row = 2, .col = 2, .length = 5}, value);
  };
  show([&] { edit(kF9); });
  EXPECT_EQ(screen.find("Ins"), (Position{21, 72}));
  show([&] {
    ASSERT_TRUE(open_popup_window(5, 10, 8, 40, Attr::help));
    edit("");
  });
  // Insert mode ended with the previous field: this one starts in change mode again.
  EXPECT_EQ(screen.find("Chg"), (Position{13, 43}));
  show(close_popup_window);
}

TEST_F(Entry, SelectLineChoosesOrJumps) {
  const auto select = [&](const std::string& keys, SelectType how = SelectType::sub_selection) {
    type(keys + kEnter);
    int choice = -1;
    // A jump to another program arrives as an exception and a choice as a number; both become one
    // string for comparison.
    try {
      show([&] { choice = run_select_line({"1=Add %s", "Print", "#"}, how); });
    } catch (const ProgramLeft&) {
      return common().program_name_buffer;
    }
    return std::to_string(choice);
  };
  // The # entry accepts a number and adds the three entries to it, 7 giving 10. In a jump, the
  // program number is filled to two digits and the module defaults to the running one, so P8 gives
  // UTIL0802.OVR.
  const std::pair<const char*, const char*> cases[] = {
      {"pr", "2"},
      {"7", "10"},
      {"123\r#\rx\r\rq", "0"},
      {"P8", "UTIL0802.OVR"},
      {"PKVFX", "KVFX0002.OVR"},
      {"P123\rPKVGL100\rPK/GL\rPKVIM05", "KVIM0502.OVR"}};
  for (const auto& [keys, outcome] : cases) EXPECT_EQ(select(keys), outcome) << keys;
  EXPECT_EQ(select("Q", SelectType::program_menu), "UTIL0002.OVR");
  EXPECT_EQ(select("Q", SelectType::application_menu), "KORVO.OVR");
  EXPECT_EQ(select("1"), "1");
  EXPECT_EQ(screen.row(22), "1=Add %s Selected.");
}

TEST_F(Entry, ARestrictedSelectLineRefusesEveryJump) {
  for (const char* jump : {"P8", "PKVGL05", "P1234"}) {
    // An accepted jump would throw out of the test, so getting as far as q and 0 shows the
    // refusal.
    type(std::string(jump) + kEnter + "q" + kEnter);
    int choice = -1;
    EXPECT_THAT(show([&] { choice = run_select_line({"Print"}, SelectType::restricted); }),
                HasSubstr("/413"))
        << jump;
    EXPECT_EQ(choice, 0);
  }
}

TEST_F(Entry, ConfirmationAsksUntilItIsAnswered) {
  bool sure = false;
  type("\rx\ry\r");
  EXPECT_THAT(show([&] { sure = ask_are_you_sure(); }), HasSubstr("UTIL00:03.00:44/62R-"));
  EXPECT_TRUE(sure);
  EXPECT_EQ(screen.row(22) + screen.row(23), "");
}

TEST_F(Entry, TwoExclamationMarksInARowEndTheWatchForAPause) {
  InterruptWatch watch;
  type("!x!s");
  EXPECT_TRUE(watch.pause_requested());
  // The two marks end the watch, so the s is left for read_key() instead of being taken as a
  // pause.
  type("!!s");
  EXPECT_FALSE(watch.pause_requested());
  EXPECT_EQ(read_key(), 's');
}

}  // namespace
}  // namespace korvo::test
