// Character classes and small text routines. They know ASCII only, whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_letter_or_digit(int c) { return is_letter(c) || is_digit(c); }
constexpr bool is_printable(int c) { return c >= ' ' && c <= '~'; }

constexpr char upper_case_char(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper_case_string(std::string_view text);

/// With a space for each character that is not printable.
std::string blank_unprintable(std::string_view text);

/// Empty, or only spaces.
constexpr bool is_blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

constexpr std::string_view trim_right(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

constexpr std::string_view trim(std::string_view text) {
  return is_blank(text) ? std::string_view() : trim_right(text.substr(text.find_first_not_of(' ')));
}

/// The character at `index`, or NUL beyond the end.
constexpr char character_at(std::string_view text, std::size_t index) {
  return index < text.size() ? text[index] : '\0';
}

/// Empty for a count of 0 or less.
std::string repeat_char(char c, int count);

/// The number that `text` begins with, after blanks and an optional sign; 0 when there is none.
/// A number beyond 32 bits gives the nearest value that fits.
std::int32_t decimal_value(std::string_view text);

}  // namespace korvo
