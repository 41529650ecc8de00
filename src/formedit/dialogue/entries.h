#pragma once

#include "runtime/form.h"

namespace korvo {

/// What is typed over `preset`. Nothing when the user steps back.
std::optional<std::string> ask_entry(const Field& field, std::string preset,
                                     const HelpTopic& topic);

/// `if_blank` for a blank entry. Nothing for one that is no whole number.
std::optional<int> entered_number(std::string_view entry, std::optional<int> if_blank = 0);

/// The step for a program, format or section number. An empty field is 0, and stepping back blanks
/// it.
Step number_step(int& number, const Field& field, const HelpTopic& topic,
                 std::function<Move()> accept, std::function<void()> on_back = nullptr);

}  // namespace korvo
