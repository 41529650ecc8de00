/*
 * Passes bytes to the next executable as lower-case hex digits in an environment variable, because
 * an environment string cannot hold a NUL. Byte 0x1B travels as `1b`.
 */
#include "platform/console/hand_over.h"

#include <cstdlib>

#include "platform/system.h"

namespace korvo::host {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr const char* kNoticeVariable = "KORVO_NOTICE";

}  // namespace

void leave_for_next_executable(const char* variable, std::string_view bytes) {
  std::string digits;
  for (const unsigned char byte : bytes) digits += {kHexDigits[byte / 16], kHexDigits[byte % 16]};
  if (digits.empty()) {
    unsetenv(variable);
  } else {
    setenv(variable, digits.c_str(), 1);
  }
}

std::string left_by_previous_executable(const char* variable) {
  const std::string digits = environment(variable).value_or("");
  // One character that is not a lower-case hex digit rejects the whole value, while an odd digit
  // at the end is merely left out.
  if (digits.find_first_not_of(kHexDigits) != std::string::npos) return {};
  std::string bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes += static_cast<char>(kHexDigits.find(digits[i]) * 16 + kHexDigits.find(digits[i + 1]));
  }
  return bytes;
}

void leave_notice(std::string_view text) { leave_for_next_executable(kNoticeVariable, text); }

std::string take_notice() {
  std::string text = left_by_previous_executable(kNoticeVariable);
  // Removing the variable keeps the notice from being shown again by a later executable.
  leave_notice({});
  return text;
}

}  // namespace korvo::host
