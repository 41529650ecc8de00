// A dialogue is a list of steps. Stepping back, F1 and asking again are written here, once.
#pragma once

#include <functional>
#include <vector>

#include "core/process/reporting.h"
#include "terminal/entry/prompts.h"

namespace korvo {

/// Where a dialogue goes after a step.
struct Move {
  enum class Kind { by, to, finish, abandon };

  static constexpr Move next() { return {Kind::by, 1}; }
  static constexpr Move again() { return {Kind::by, 0}; }
  static constexpr Move back(int steps = 1) { return {Kind::by, -steps}; }
  static constexpr Move to(int step) { return {Kind::to, step}; }  ///< Counted from 0.
  static constexpr Move finish() { return {Kind::finish, 0}; }
  static constexpr Move abandon() { return {Kind::abandon, 0}; }

  constexpr bool operator==(const Move&) const = default;

  Kind kind;
  int steps;
};

/// Shows `message`; the step is asked again.
inline Move reject(Result message = Result::invalid_entry, std::string_view insert = {}) {
  show_error(message, insert);
  return Move::again();
}

using Step = std::function<Move()>;

enum class FormEnd {
  completed,   ///< Past the last step, or finished early.
  backed_out,  ///< Of the first step.
  abandoned,
};

FormEnd run_form(const std::vector<Step>& steps, int first = 0);

struct FieldStep {
  /// What cursor down in an unchanged field counts as.
  enum class Forward { accepted, unchecked, back };

  Field field;
  std::optional<HelpTopic> topic = std::nullopt;
  std::function<void()> prepare = nullptr;  ///< Each time that the step is come to or asked again.
  std::function<Move()> accept = nullptr;   ///< Judges the entry. Without it, any entry goes on.
  std::function<void()> on_back = nullptr;  ///< Before the previous step is asked.
  Forward forward = Forward::accepted;
};

/// The step that edits `value`, which must outlive it.
Step field_step(std::string& value, FieldStep step);

}  // namespace korvo
