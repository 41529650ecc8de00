#pragma once

#include <cstdint>
#include <string>

namespace korvo::host {

enum class Encoding { ascii, utf8 };

/// By the first of LC_ALL, LC_CTYPE and LANG that is set.
Encoding locale_encoding();

/// Appends a character of code page 437 as one column of printable text. ASCII gets a likeness.
void append_character(std::string& text, std::uint8_t character, Encoding encoding);

}  // namespace korvo::host
