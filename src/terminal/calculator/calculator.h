// The desk calculator's arithmetic: keys in, values and tape lines out. It draws nothing.
#pragma once

#include <vector>

#include "terminal/calculator/number_entry.h"
#include "terminal/entry/key_decoder.h"

namespace korvo {

class Calculator {
 public:
  struct Response {
    enum class Action { none, clear_tape, send, quit };

    Action action = Action::none;
    bool bell = false;
    bool display_error = false;  ///< A value was out of range, and the calculation is cleared.
    bool memory_error = false;   ///< Likewise the memory.
    std::vector<std::string> tape{};
  };

  /// The key after an error starts afresh, the memory included.
  Response press(KeyCode key);

  /// On the display line: the number being typed, or after an operator the running total.
  double shown() const { return shown_; }
  double memory() const { return memory_; }
  int decimal_position() const { return entry_.decimal_position; }

 private:
  enum class Typing {
    not_begun,
    under_way,
    ended,  ///< The number is still the operand, but another digit begins a new one.
  };

  void press_command(char key);
  void press_entry_key(char key);
  void press_memory_key(char key);
  void press_operator(char key);
  void press_equals();
  void take_percentage();
  void add_to_memory(int sign, std::string_view label);
  void recall_memory(std::string_view label);
  void clear();

  double apply_pending() const;
  void show(double value);
  void end_entry(Typing typing);
  void print(double value, std::string_view label);

  NumberEntry entry_;
  double shown_ = 0;
  double accumulator_ = 0;
  double last_operand_ = 0;  ///< Of the last '=', for repeating it.
  double memory_ = 0;
  std::string pending_;  ///< The operator that waits for its second operand, if any.
  Typing typing_ = Typing::not_begun;
  bool after_operator_ = false;  ///< And no operand since.
  bool result_produced_ = false;
  bool memory_operation_ = false;
  bool error_stands_ = false;
  Response response_;
};

}  // namespace korvo
