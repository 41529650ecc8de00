#include "terminal/calculator/calculator.h"

#include <utility>

#include "core/base/format.h"
#include "core/base/numbers.h"

namespace korvo {
namespace {

using Action = Calculator::Response::Action;

constexpr double kOutOfRange = -9999999999.0;
constexpr char kErase = '\b';
constexpr char kNoEffect = '\f';

/// Adding 0 turns a negative zero into a plain one.
double rounded(double value) {
  return round_amount(value, kCalculatorDecimals, Rounding::half_up) + 0.0;
}

char command_of(KeyCode key) {
  switch (key) {
    case KeyCode::enter: return '=';
    case KeyCode::escape: return 'Q';
    case KeyCode::backspace:
    case KeyCode::delete_character:
    case KeyCode::left: return kErase;
    case KeyCode::right: return kNoEffect;
    default: return is_printable(character_of(key)) ? upper_case_char(character_of(key)) : '\0';
  }
}

}  // namespace

Calculator::Response Calculator::press(KeyCode key) {
  if (std::exchange(error_stands_, false)) memory_ = 0;
  if (std::exchange(memory_operation_, false)) {
    press_memory_key(command_of(key));
  } else {
    press_command(command_of(key));
  }
  error_stands_ = response_.display_error || response_.memory_error;
  return std::exchange(response_, {});
}

void Calculator::press_command(char key) {
  switch (key) {
    case '+':
    case '-':
    case '*':
    case '/': return press_operator(key);
    case '=': return press_equals();
    case 'M': memory_operation_ = true; break;
    case 'Q': response_.action = Action::quit; break;
    case 'S': response_.action = Action::send; break;
    case 'T': response_.action = Action::clear_tape; return end_entry(Typing::not_begun);
    case 'C': clear(); return print(0, "C");
    case 'N':
      after_operator_ = false;
      entry_.value = rounded(-entry_.value);
      return show(entry_.value);
    default: return press_entry_key(key);
  }
}

void Calculator::press_entry_key(char key) {
  const bool begins_number = is_digit(key) || key == '.';
  if (typing_ == Typing::not_begun || (typing_ == Typing::ended && begins_number)) entry_ = {};
  typing_ = Typing::under_way;
  after_operator_ = false;

  if (is_digit(key)) {
    response_.bell = !entry_.type_digit(key - '0');
  } else if (key == '.') {
    response_.bell = !entry_.type_point();
  } else if (key == '%') {
    take_percentage();
  } else if (key == kErase) {
    entry_.erase_last();
  } else {
    response_.bell = key != kNoEffect;
  }
  show(entry_.value);
}

void Calculator::press_memory_key(char key) {
  switch (key) {
    case '+': return add_to_memory(+1, "M+");
    case '-': return add_to_memory(-1, "M-");
    case 'R': return recall_memory("MR");
    case 'C':
      recall_memory("MC");
      memory_ = 0;
      break;
    default: response_.bell = true;
  }
}

void Calculator::press_operator(char key) {
  const std::string label(1, key);
  if (std::exchange(after_operator_, true)) {
    response_.tape.push_back(format_to_buffer("%*r  %s", kDisplayWidth, ' ', label));
  } else {
    print(entry_.value, label);
    accumulator_ = std::exchange(result_produced_, false) ? entry_.value : apply_pending();
  }
  pending_ = label;
  end_entry(Typing::not_begun);
  show(accumulator_);
}

void Calculator::press_equals() {
  if (std::exchange(after_operator_, false)) entry_.value = 0;
  if (result_produced_) {
    print(accumulator_, pending_);
    entry_.value = last_operand_;
  }
  print(entry_.value, "=");
  accumulator_ = apply_pending();
  if (!pending_.empty()) {
    print(accumulator_, "");
    response_.tape.emplace_back();
    result_produced_ = true;
    last_operand_ = std::exchange(entry_.value, accumulator_);
  }
  end_entry(Typing::not_begun);
  show(accumulator_);
}

void Calculator::take_percentage() {
  print(entry_.value, "%");
  entry_.value = rounded(accumulator_ * rounded(entry_.value * 0.01));
  end_entry(Typing::ended);
}

void Calculator::add_to_memory(int sign, std::string_view label) {
  print(shown_, label);
  memory_ = rounded(memory_ + sign * shown_);
  response_.memory_error = !fits_display(memory_);
  if (response_.memory_error) memory_ = 0;
  if (typing_ == Typing::under_way) end_entry(Typing::ended);
}

void Calculator::recall_memory(std::string_view label) {
  entry_.value = memory_;
  after_operator_ = false;
  print(memory_, label);
  end_entry(Typing::not_begun);
  show(memory_);
}

void Calculator::clear() {
  shown_ = accumulator_ = entry_.value = 0;
  pending_.clear();
  after_operator_ = result_produced_ = false;
  end_entry(Typing::not_begun);
}

double Calculator::apply_pending() const {
  const double operand = entry_.value;
  switch (character_at(pending_, 0)) {
    case '+': return rounded(accumulator_ + operand);
    case '-': return rounded(accumulator_ - operand);
    case '*': return rounded(accumulator_ * operand);
    case '/': return operand == 0 ? kOutOfRange : rounded(accumulator_ / operand);
    default: return operand;
  }
}

void Calculator::show(double value) {
  shown_ = value;
  response_.display_error = !fits_display(value);
  if (response_.display_error) clear();
}

void Calculator::end_entry(Typing typing) {
  typing_ = typing;
  entry_.decimal_position = 0;
}

void Calculator::print(double value, std::string_view label) {
  response_.tape.push_back(fits_display(value)
                               ? format_to_buffer("%s  %s", display_text(value), label)
                               : "Overflow Error");
}

}  // namespace korvo
