/*
 * Plays strings of keys into a Calculator and compares what it shows, prints and beeps with
 * expected results. calculate() presses one key at a time and folds each response into an Outcome,
 * so the display is that of the last key, while bells add up and the tape grows until it is
 * emptied. The last test goes through edit_field on a console instead, where Ctrl-C opens the
 * calculator and s puts the number into the field.
 */
#include "terminal/calculator/calculator.h"

#include "support/console.h"
#include "terminal/calculator/tape.h"
#include "terminal/entry/field_editor.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using Action = Calculator::Response::Action;

struct Outcome {
  std::string display;
  std::vector<std::string> tape;
  int bells = 0;
};

/// '<' stands for Backspace.
Outcome calculate(std::string_view keys) {
  Calculator calculator;
  Outcome outcome;
  for (const char key : keys) {
    const auto response = calculator.press(key == '<' ? KeyCode::backspace : key_of(key));
    // Must come before the append: lines arriving with this same response belong on the emptied
    // tape.
    if (response.action == Action::clear_tape) outcome.tape.clear();
    for (const std::string& line : response.tape) outcome.tape.emplace_back(trim(line));
    outcome.bells += response.bell;
    outcome.display = response.display_error  ? "Error"
                      : response.memory_error ? "Memory Error"
                                              : std::string(trim(display_text(calculator.shown())));
    if (response.action == Action::send) outcome.display += " sent";
  }
  return outcome;
}

TEST(Calculator, Arithmetic) {
  struct Case {
    std::string_view keys, display;
    int bells = 0;
  };
  // Operations run left to right: 2+3*4- is 5, then 20. A second = repeats the last step, 12+3
  // giving 15 and then 18. A percentage is taken of the left operand, so 10% of 200 adds 20. A
  // fifth decimal is refused with a bell. In 123.4<<5 the point goes together with the 4 and the
  // second backspace takes the 3, which leaves 12 and then 125.
  for (const auto& [keys, display, bells] : std::vector<Case>{
           {"12+3\r", "15.0000"},
           {"12+3==", "18.0000"},
           {"12+3=4+1=", "5.0000"},
           {"12+3=*2=", "30.0000"},
           {"2+3*4-", "20.0000"},
           {"12+-3=", "9.0000"},
           {"12+=", "12.0000"},
           {"5=+1=", "6.0000"},
           {"2/3=", "0.6667"},
           {"1.0001/2=", "0.5001"},
           {"1-1235.5=", "-1,234.5000"},
           {"200+10%=", "220.0000"},
           {"9+9c1=", "1.0000"},
           // Typing.
           {"1234567890", "123,456,789.0000"},
           {"999999999.9999", "999,999,999.9999"},
           {"2.12345", "2.1234", 1},
           {"1..5x", "1.5000", 2},
           {"5n3.25", "-53.2500"},
           {"n", "0.0000"},
           {"1.29<7", "1.2700"},
           {"123.4<<5", "125.0000"},
           // Out of range, and a fresh start afterwards.
           {"10/0=", "Error"},
           {"10/0+", "Error"},
           {"999999999+1=", "Error"},
           {"999999999.9999n", "Error"},
           {"10/0=5=", "5.0000"},
           {"10/0+5*2=", "10.0000"},
           // The memory.
           {"12+m+cmr", "12.0000"},
           {"5m+3m-cmr", "2.0000"},
           {"1+2+m+*mr=", "9.0000"},
           {"5m+mc", "5.0000"},
           {"5m+mcmr", "0.0000"},
           {"5mx6", "56.0000", 1},
           {"999999999m+m+", "Memory Error"},
           {"999999999m+m+mr", "0.0000"},
           {"5m+1/0=mr", "0.0000"},
           {"5m+tmr", "5.0000"},
           // What is sent is what is shown.
           {"12+3=s", "15.0000 sent"},
           {"12+3+s", "15.0000 sent"},
           {"12+3s", "3.0000 sent"},
           {"1/0=s", "0.0000 sent"},
           {"5ms", "5.0000", 1},
           // Emptying the tape ends the number, but not the calculation.
           {"12+3t=", "15.0000"},
           {"12+t-3=", "9.0000"},
           {"1.2t3", "3.0000"},
       }) {
    const Outcome outcome = calculate(keys);
    EXPECT_EQ(outcome.display, display) << keys;
    EXPECT_EQ(outcome.bells, bells) << keys;
  }
}

TEST(Calculator, PrintsEveryEntryAndResult) {
  // The replaced operator stays on the tape, and the + stands alone because no new number was
  // entered.
  EXPECT_THAT(calculate("12-+3==").tape, ElementsAre("12.0000  -", "+", "3.0000  =", "15.0000", "",
                                                     "15.0000  +", "3.0000  =", "18.0000", ""));
  EXPECT_THAT(calculate("8m+/0=mcc").tape,
              ElementsAre("8.0000  M+", "8.0000  /", "0.0000  =", "Overflow Error", "",
                          "0.0000  MC", "0.0000  C"));
  EXPECT_THAT(calculate("1+2+t3=").tape, ElementsAre("3.0000  =", "6.0000", ""));
}

TEST(Tape, ScrollsOverTheLinesThatItKeeps) {
  Tape tape;
  EXPECT_FALSE(tape.scroll(-1));
  for (int number = 0; number < 140; ++number) tape.add(std::to_string(number));
  EXPECT_EQ(tape.first_in_view(), 127);
  EXPECT_FALSE(tape.scroll(+1));
  while (tape.scroll(-1)) continue;
  // 140 lines went in and the oldest in reach is 10, so 130 are kept.
  EXPECT_EQ(tape.line(tape.first_in_view()), "10");
  // Adding a line brings a view that was scrolled up back to the end.
  tape.add("new");
  EXPECT_EQ(tape.line(tape.first_in_view() + Tape::kLinesInView - 1), "new");
}

using CalculatorInAField = ConsoleTest;

TEST_F(CalculatorInAField, SendsWhatItShowsAndRestoresTheScreen) {
  // The field holds 8 characters: 123456.0000 becomes 123456.0, but nine whole digits are refused
  // and q leaves the old value. Once X has been typed, Ctrl-C no longer opens the calculator.
  const std::pair<std::string, std::string> cases[] = {
      {kCtrlC + "12+3+s", "15.0000"},
      {kCtrlC + "12+" + kUp + "*2=" + kCtrlC + "7s", "7.0000"},
      {kCtrlC + "123456s", "123456.0"},
      {kCtrlC + "12q", "old"},
      {"X" + kCtrlC + "12s", "X12s"},
      {kCtrlC + "1.2" + kF1 + kEnter + "5s", "1.2500"},
      // Decimals are cut to fit the field, but not the whole number: that would be another.
      {kCtrlC + "12345678s", "12345678"},
      {kCtrlC + "123456789sq", "old"},
  };
  for (const auto& [keys, expected] : cases) {
    std::string value = "old";
    type(keys + kEnter);
    show([&] {
      print_at(8, 20, Attr::normal, "beneath");
      edit_field({.row = 8, .col = 30, .length = 8}, value);
    });
    EXPECT_EQ(value, expected);
    EXPECT_EQ(trim(screen.row(8)), "beneath   " + expected);
    EXPECT_FALSE(screen.shows("Calculator"));
  }
}

}  // namespace
}  // namespace korvo::test
