/*
 * Small text helpers that return new strings and leave their input alone.
 */
#include "core/base/text.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/names.h"

namespace korvo {

std::string upper_case_string(std::string_view text) { return host::upper_case(text); }

std::string blank_unprintable(std::string_view text) {
  std::string printable(text);
  for (char& c : printable) c = is_printable(c) ? c : ' ';
  return printable;
}

std::string repeat_char(char c, int count) {
  std::string run;
  // A negative count would otherwise convert to a huge size.
  run.assign(std::max(count, 0), c);
  return run;
}

std::int32_t decimal_value(std::string_view text) {
  using Limits = std::numeric_limits<std::int32_t>;
  // The copy ends the text with the NUL that `strtoll` needs, so digits that follow the view in a
  // longer text are not read.
  const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(value, Limits::min(), Limits::max()));
}

}  // namespace korvo
