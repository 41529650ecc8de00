#include "runtime/form.h"

namespace korvo {

FormEnd run_form(const std::vector<Step>& steps, int first) {
  for (int index = first; index < std::ssize(steps);) {
    if (index < 0) return FormEnd::backed_out;
    const Move move = steps[index]();
    switch (move.kind) {
      case Move::Kind::by: index += move.steps; break;
      case Move::Kind::to: index = move.steps; break;
      case Move::Kind::finish: return FormEnd::completed;
      case Move::Kind::abandon: return FormEnd::abandoned;
    }
  }
  return FormEnd::completed;
}

Step field_step(std::string& value, FieldStep step) {
  return [&value, step = std::move(step)] {
    if (step.prepare) step.prepare();
    const FieldExit exit =
        step.topic ? ask_field(step.field, value, *step.topic) : edit_field(step.field, value);
    if (exit == FieldExit::help) return Move::again();

    const auto forward = exit == FieldExit::forward ? step.forward : FieldStep::Forward::accepted;
    if (exit == FieldExit::back || forward == FieldStep::Forward::back) {
      if (step.on_back) step.on_back();
      return Move::back();
    }
    return step.accept && forward == FieldStep::Forward::accepted ? step.accept() : Move::next();
  };
}

}  // namespace korvo
