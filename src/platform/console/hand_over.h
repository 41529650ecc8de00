// Bytes left in the environment for the executable that replaces this one.
#pragma once

#include <string>
#include <string_view>

namespace korvo::host {

/// Leaving nothing removes the variable.
void leave_for_next_executable(const char* variable, std::string_view bytes);

/// Empty when nothing was left, or when the variable holds something else.
std::string left_by_previous_executable(const char* variable);

/// A line for the main menu to show, since it paints over whatever was printed before it started.
void leave_notice(std::string_view text);

/// That line, once; empty when there is none.
std::string take_notice();

}  // namespace korvo::host
