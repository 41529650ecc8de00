// Bytes left in the environment for the executable that replaces this one.
#pragma once

#include <string>
#include <string_view>

namespace korvo::host {

/// Leaving nothing removes the variable.
void leave_for_next_executable(const char* variable, std::string_view bytes);

/// Empty when nothing was left, or when the variable holds something else.
std::string left_by_previous_executable(const char* variable);

}  // namespace korvo::host
