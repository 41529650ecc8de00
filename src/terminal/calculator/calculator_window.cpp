#include "terminal/calculator/calculator_window.h"

#include "terminal/calculator/calculator.h"
#include "terminal/calculator/tape.h"
#include "terminal/entry/keys.h"
#include "terminal/messages/help.h"
#include "terminal/screen/output.h"
#include "terminal/screen/popup.h"

namespace korvo {
namespace {

using Action = Calculator::Response::Action;

constexpr int kTop = 4;
constexpr int kLeft = 12;
constexpr int kHeight = 14;
constexpr int kWidth = 54;

constexpr int kTitleColumn = 18;
constexpr int kHelpOfferColumn = 5;
constexpr int kMemoryRow = 1;
constexpr int kDisplayRow = 3;
constexpr int kErrorColumn = 2;
constexpr int kValueColumn = 7;
constexpr int kPointColumn = 19;
constexpr int kDividerColumn = 26;
constexpr int kTapeColumn = 28;

struct KeypadRow {
  int row;
  int col;
  std::string_view legend;
};

constexpr KeypadRow kKeypad[] = {
    {5, 2, "MC    7    8    9    *"}, {7, 2, "MR    4    5    6    /"},
    {9, 2, "M-    1    2    3    -"}, {11, 2, "M+    0    .    =    +"},
    {13, 3, "S   Q   C   N   T   %"},
};

void paint_window() {
  for (int row = 1; row < kHeight; ++row) {
    print_at(row, 1, Attr::selector, "%48r%c%4r", ' ', vertical_line(), ' ');
    print_at(row, kDividerColumn, Attr::help, "%c", vertical_line());
  }
  print_at(0, kTitleColumn, Attr::titles, "Calculator-%s", kLibraryVersion);
  for (const int row : {kDisplayRow - 1, kDisplayRow + 1})
    print_at(row, 1, Attr::help, "%25r", horizontal_line());
  print_at(kMemoryRow, 1, Attr::selector, "Memory");
  for (const auto& [row, col, legend] : kKeypad) print_text_at(row, col, Attr::selector, legend);
  print_at(kHeight, kHelpOfferColumn, Attr::titles, "F1=Help");
}

class CalculatorWindow {
 public:
  explicit CalculatorWindow(int length) : length_(length) {}

  std::optional<std::string> run() {
    paint_window();
    show_value(kMemoryRow, 0);
    show_value(kDisplayRow, 0);
    for (;;) {
      const Action action = handle(read_key_at(kDisplayRow, cursor_column()));
      if (action == Action::send) {
        if (auto sent = text_to_send()) return sent;
        ring_bell();
      }
      if (action == Action::quit) return std::nullopt;
    }
  }

 private:
  Action handle(KeyCode key) {
    switch (key) {
      case KeyCode::f1: show_help(shared_help('C')); break;
      case KeyCode::up: scroll_tape(-1); break;
      case KeyCode::down: scroll_tape(+1); break;
      default: return calculate(key);
    }
    return Action::none;
  }

  Action calculate(KeyCode key) {
    const double memory_before = calculator_.memory();
    const Calculator::Response response = calculator_.press(key);
    if (response.bell) ring_bell();
    if (response.action == Action::clear_tape) clear_tape();
    print_on_tape(response.tape);
    if (calculator_.memory() != memory_before) show_value(kMemoryRow, calculator_.memory());
    show_value(kDisplayRow, calculator_.shown());
    show_errors(response);
    return response.action;
  }

  void show_errors(const Calculator::Response& response) {
    if (error_stands_) {
      print_at(kDisplayRow, kErrorColumn, Attr::selector, "%5r", ' ');
      print_at(kMemoryRow, 1, Attr::selector, "Memory");
      show_value(kMemoryRow, calculator_.memory());
    }
    if (response.display_error) print_at(kDisplayRow, kErrorColumn, Attr::error, "\aError");
    if (response.memory_error) print_at(kMemoryRow, 1, Attr::error, " \aError");
    error_stands_ = response.display_error || response.memory_error;
  }

  /// The shown number, cut to the field; none when even its whole part is too long.
  std::optional<std::string> text_to_send() const {
    std::string text = format_to_buffer("%.4lf", calculator_.shown());
    if (std::ssize(text.substr(0, text.find('.'))) > length_) return std::nullopt;
    if (std::ssize(text) > length_) text.resize(length_);
    return text;
  }

  static void show_value(int row, double value) {
    print_text_at(row, kValueColumn, Attr::selector, display_text(value));
  }

  /// Where the next digit will appear, or before the number.
  int cursor_column() const {
    if (calculator_.decimal_position() > 0) return kPointColumn + calculator_.decimal_position();
    if (calculator_.shown() == 0) return kPointColumn - 1;
    const size_t start = display_text(calculator_.shown()).find_first_not_of(' ');
    return kValueColumn + static_cast<int>(start) - 1;
  }

  /// While the view stands still, only the new lines are drawn.
  void print_on_tape(const std::vector<std::string>& lines) {
    const int view = tape_.first_in_view();
    const int first_new = tape_.count();
    for (const std::string& line : lines) tape_.add(line);
    if (tape_.first_in_view() != view) return show_tape();
    for (int number = first_new; number < tape_.count(); ++number) show_tape_line(number);
  }

  void clear_tape() {
    tape_.clear();
    show_tape();
  }

  void scroll_tape(int lines) { tape_.scroll(lines) ? show_tape() : ring_bell(); }

  void show_tape() {
    for (int line = 0; line < Tape::kLinesInView; ++line)
      show_tape_line(tape_.first_in_view() + line);
  }

  /// A line number of five digits stands on the window's right edge, which comes back where the
  /// numbers are shorter again: after 'T', or once the count starts again.
  void show_tape_line(int number) {
    constexpr int kLongestShortNumber = 9999;
    const int row = number - tape_.first_in_view() + 1;
    const bool shown = number < tape_.count();
    if (shown) {
      print_at(row, kTapeColumn, Attr::selector, "%-21.21s%c%4d", tape_.line(number),
               vertical_line(), number + 1);
    } else {
      print_at(row, kTapeColumn, Attr::selector, "%21r%c%4r", ' ', vertical_line(), ' ');
    }
    if (shown && number + 1 > kLongestShortNumber) {
      edge_covered_ = true;
    } else if (edge_covered_) {
      print_at(row, kWidth, Attr::help, "%c", vertical_line());
    }
  }

  int length_;
  Calculator calculator_;
  Tape tape_;
  bool error_stands_ = false;
  bool edge_covered_ = false;
};

}  // namespace

std::optional<std::string> run_calculator(int length) {
  if (!open_popup_window(kTop, kLeft, kHeight, kWidth, Attr::help)) return std::nullopt;
  std::optional<std::string> result = CalculatorWindow(length).run();
  close_popup_window();
  return result;
}

}  // namespace korvo
