/*
 * Runs the bytes fed to it through a libvterm emulator and reads the result back as text, cells
 * and positions. Feeding keeps every byte but passes on only whole characters. The readers ask the
 * emulator each time instead of keeping a copy, so they show the state after the latest feed.
 * Searches use rows with their blanks, while printed rows are trimmed.
 */
#include "harness/screen.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <iomanip>
#include <sstream>

namespace korvo::test {
namespace {

constexpr int kPlainColours = 8;

// Continuation bytes in UTF-8 have the form 10xxxxxx; any other byte begins a character.
bool starts_character(char byte) { return (byte & 0xC0) != 0x80; }

/// libvterm garbles a character that reaches it in two pieces.
std::string_view whole_characters(std::string_view bytes) {
  // Looks back for the start of the last character. If the bytes end in E2 82, the second step
  // finds E2, which needs three bytes but has two, so both are held back.
  for (std::size_t tail = 1; tail <= 2 && tail <= bytes.size(); ++tail) {
    const unsigned char byte = bytes[bytes.size() - tail];
    if (!starts_character(byte)) continue;
    const std::size_t needed = byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return tail < needed ? bytes.substr(0, bytes.size() - tail) : bytes;
  }
  return bytes;
}

Colour colour_of(const VTermColor& colour) {
  if (!VTERM_COLOR_IS_INDEXED(&colour) || (colour.type & VTERM_COLOR_DEFAULT_MASK)) {
    return Colour::standard;
  }
  // Bright colours fold onto the plain ones: index 9 becomes 1, red. `cell` reports the brightness
  // separately.
  return static_cast<Colour>(colour.indexed.idx % kPlainColours);
}

std::string text_at(VTermScreen* screen, int row, int column) {
  std::array<char, 32> text{};
  const std::size_t length =
      vterm_screen_get_text(screen, text.data(), text.size(), {row, row + 1, column, column + 1});
  // A cell without text counts as a blank, so that the columns after it keep their places.
  return length == 0 ? " " : std::string(text.data(), std::min(length, text.size()));
}

}  // namespace

Screen::Screen() : emulator_(vterm_new(kRows, kColumns), vterm_free) {
  vterm_set_utf8(emulator_.get(), 1);
  // The screen layer must be reset before its first use.
  vterm_screen_reset(vterm_obtain_screen(emulator_.get()), 1);
}

void Screen::feed(std::string_view bytes) {
  received_ += bytes;
  // Begins at the first byte not yet interpreted, so a piece held back earlier is joined to the
  // bytes that complete it.
  const std::string_view fresh = whole_characters(std::string_view(received_).substr(interpreted_));
  vterm_input_write(emulator_.get(), fresh.data(), fresh.size());
  interpreted_ += fresh.size();
}

std::string Screen::padded_row(int row) const {
  std::string text;
  if (row < 0 || row >= kRows) return text;
  VTermScreen* screen = vterm_obtain_screen(emulator_.get());
  for (int column = 0; column < kColumns; ++column) text += text_at(screen, row, column);
  return text;
}

std::string Screen::row(int row) const {
  const std::string text = padded_row(row);
  // On a blank row the search gives npos, and adding 1 wraps it to 0, which leaves an empty
  // string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string Screen::screen() const {
  std::string text;
  for (int number = 0; number < kRows; ++number) text += row(number) + '\n';
  return text;
}

std::optional<Position> Screen::find(std::string_view text) const {
  for (int number = 0; number < kRows; ++number) {
    const std::string line = padded_row(number);
    if (const std::size_t at = line.find(text); at != std::string::npos) {
      // `at` counts bytes, but a position counts cells. In a row that begins with "éa", the "a" is
      // at byte 2 and in column 1.
      const auto column = std::ranges::count_if(line.substr(0, at), starts_character);
      return Position{number, static_cast<int>(column)};
    }
  }
  return std::nullopt;
}

bool Screen::row_shows(int row, std::string_view text) const {
  return padded_row(row).find(text) != std::string::npos;
}

ScreenCell Screen::cell(int row, int column) const {
  VTermScreen* screen = vterm_obtain_screen(emulator_.get());
  VTermScreenCell found{};
  // A place outside the screen gives the default cell, a blank in standard colours.
  if (!vterm_screen_get_cell(screen, {row, column}, &found)) return {};
  // Brightness below depends on this: only a colour that is not standard has a palette index to
  // compare. Index 12 gives blue and bright.
  const Colour foreground = colour_of(found.fg);
  return {.text = text_at(screen, row, column),
          .foreground = foreground,
          .background = colour_of(found.bg),
          .bright = found.attrs.bold ||
                    (foreground != Colour::standard && found.fg.indexed.idx >= kPlainColours),
          .underline = found.attrs.underline != 0,
          .reverse = found.attrs.reverse != 0,
          .blink = found.attrs.blink != 0};
}

Position Screen::cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(emulator_.get()), &position);
  return {position.row, position.col};
}

std::string Screen::picture() const {
  std::ostringstream text;
  for (int number = 0; number < kRows; ++number) {
    // The width applies only to the next item written, so each row sets it again.
    text << std::setw(2) << number << '|' << row(number) << '\n';
  }
  text << "cursor at " << cursor() << '\n';
  return text.str();
}

}  // namespace korvo::test
