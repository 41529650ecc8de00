/*
 * Renders code page 437 as printable text, one column per byte. The locale variables choose the
 * encoding once, and each character is then looked up by its distance from 0x80 in one of two
 * parallel tables, or copied if it lies below.
 */
#include "platform/console/code_page.h"

#include <string_view>

#include "platform/names.h"
#include "platform/system.h"

namespace korvo::host {
namespace {

constexpr std::uint8_t kDelete = 0x7F;
constexpr std::uint8_t kFirstUpper = 0x80;

constexpr std::u16string_view kUpperHalf =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    u"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";
// Entry for entry the likeness of the table above: 0xC4 has index 68, which is `─` there and `-`
// here.
constexpr std::string_view kUpperHalfInAscii =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--?\?!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFOOd8fen=+><||/~o..vn2# ";
static_assert(kUpperHalf.size() == 128 && kUpperHalfInAscii.size() == 128);

/// For a code point that takes two or three bytes.
void append_utf8(std::string& text, char16_t code) {
  // `é` (U+00E9) becomes C3 A9, and `─` (U+2500) becomes E2 94 80.
  if (code < 0x800) {
    text += static_cast<char>(0xC0 | code >> 6);
  } else {
    text += static_cast<char>(0xE0 | code >> 12);
    text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
  }
  text += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

Encoding locale_encoding() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::string locale = environment(variable).value_or("");
    // An empty variable counts as unset, but the first filled one decides alone: LC_ALL=C gives
    // ASCII whatever LANG says.
    if (locale.empty()) continue;
    const bool utf8 = matches_pattern(locale, "*UTF-8*") || matches_pattern(locale, "*UTF8*");
    return utf8 ? Encoding::utf8 : Encoding::ascii;
  }
  return Encoding::ascii;
}

void append_character(std::string& text, std::uint8_t character, Encoding encoding) {
  if (character < kFirstUpper) {
    text += character < ' ' || character == kDelete ? ' ' : static_cast<char>(character);
    return;
  }
  const std::size_t index = character - kFirstUpper;
  // `append_utf8` has no one-byte form, so an entry below 0x80 comes from the ASCII table.
  if (encoding == Encoding::ascii || kUpperHalf[index] < kFirstUpper) {
    text += kUpperHalfInAscii[index];
  } else {
    append_utf8(text, kUpperHalf[index]);
  }
}

}  // namespace korvo::host
