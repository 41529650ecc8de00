// The engine through which the system builds its texts: a subset of the printf conversions, with
// "%r" for a run of one character, and with the precision as a maximum length for all but e, f, g.
//
// A format is a constant that is checked against its arguments at compile time, so a text that came
// from a file or from the keyboard can never be taken for one.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/base/text.h"

namespace korvo {

struct FormatArgument {
  enum class Kind { integer, real, text };

  template <class T>
  static constexpr Kind kind_of() {
    if constexpr (std::is_floating_point_v<T>) return Kind::real;
    if constexpr (std::is_convertible_v<const T&, std::string_view>) return Kind::text;
    return Kind::integer;
  }

  template <class T>
  explicit FormatArgument(const T& value) {
    if constexpr (kind_of<T>() == Kind::real) {
      real = value;
    } else if constexpr (kind_of<T>() == Kind::text) {
      text = value;
    } else {
      integer = static_cast<std::int64_t>(value);  // NOLINT(bugprone-signed-char-misuse)
    }
  }

  std::int64_t integer = 0;
  double real = 0;
  std::string_view text;
};

/// What follows a '%'.
struct Conversion {
  static constexpr int kAbsent = -1;
  static constexpr int kFromArgument = -2;

  bool left_aligned = false;
  bool zero_padded = false;
  int width = 0;
  int precision = kAbsent;
  bool is_long = false;
  char letter = '\0';

  /// Takes the conversion off the front of `rest`.
  static constexpr Conversion parse(std::string_view& rest) {
    const auto take = [&](char c) { return rest.starts_with(c) && (rest.remove_prefix(1), true); };
    const auto take_number = [&] {
      if (take('*')) return kFromArgument;
      int number = 0;
      for (; is_digit(character_at(rest, 0)); rest.remove_prefix(1))
        number = number * 10 + (rest[0] - '0');
      return number;
    };
    Conversion conversion;
    conversion.left_aligned = take('-');
    conversion.zero_padded = take('0');
    conversion.width = take_number();
    if (take('.')) conversion.precision = take_number();
    conversion.is_long = take('l');
    conversion.letter = character_at(rest, 0);
    take(conversion.letter);
    return conversion;
  }

  constexpr bool is_one_of(std::string_view letters) const {
    return letters.find(letter) != std::string_view::npos;
  }
};

/// Not constexpr: reaching it stops the compilation of a format that does not fit its arguments.
void format_does_not_fit_its_arguments();

template <class... Args>
struct CheckedFormat {
  consteval CheckedFormat(const char* format) : text(format) {
    using Kind = FormatArgument::Kind;
    const std::array<Kind, sizeof...(Args) + 1> kinds{FormatArgument::kind_of<Args>()...};
    std::size_t used = 0;
    const auto expect = [&](Kind kind) {
      if (used == sizeof...(Args) || kinds[used++] != kind) format_does_not_fit_its_arguments();
    };
    for (std::string_view rest = text; rest.find('%') != std::string_view::npos;) {
      rest.remove_prefix(rest.find('%') + 1);
      const Conversion conversion = Conversion::parse(rest);
      if (conversion.width == Conversion::kFromArgument) expect(Kind::integer);
      if (conversion.precision == Conversion::kFromArgument) expect(Kind::integer);
      if (conversion.is_one_of("duoxcrR")) expect(Kind::integer);
      if (conversion.is_one_of("efg")) expect(Kind::real);
      if (conversion.is_one_of("s")) expect(Kind::text);
    }
    if (used != sizeof...(Args)) format_does_not_fit_its_arguments();
  }

  std::string_view text;
};

/// The type of a format parameter, for functions that pass theirs on to `format_to_buffer`.
template <class... Args>
using Format = CheckedFormat<std::type_identity_t<Args>...>;

std::string format_output(std::string_view checked_format, std::span<const FormatArgument> values);

template <class... Args>
std::string format_to_buffer(Format<Args...> format, const Args&... arguments) {
  const std::array<FormatArgument, sizeof...(Args)> values{FormatArgument(arguments)...};
  return format_output(format.text, values);
}

/// `style` is 'e', 'f' or 'g'. Digits beyond the sixteenth are zeros.
std::string double_to_text(double value, int precision, char style);

}  // namespace korvo
