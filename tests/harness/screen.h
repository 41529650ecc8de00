#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

struct VTerm;

namespace korvo::test {

/// Counted from 0. Columns are cells, not bytes.
struct Position {
  int row = 0;
  int column = 0;

  bool operator==(const Position&) const = default;
  friend std::ostream& operator<<(std::ostream& out, Position position) {
    return out << '(' << position.row << ", " << position.column << ')';
  }
};

/// In the terminal's order, which is not a PC's.
enum class Colour { standard = -1, black, red, green, yellow, blue, magenta, cyan, white };

struct ScreenCell {
  std::string text = " ";  ///< UTF-8.
  Colour foreground = Colour::standard;
  Colour background = Colour::standard;
  bool bright = false;  ///< Bold, or a bright foreground.
  bool underline = false;
  bool reverse = false;
  bool blink = false;
};

/// What an 80x24 xterm shows after the bytes fed to it.
class Screen {
 public:
  static constexpr int kRows = 24;
  static constexpr int kColumns = 80;

  Screen();

  void feed(std::string_view bytes);

  /// In UTF-8, without trailing blanks.
  std::string row(int row) const;

  /// Every row, each ended by a line feed.
  std::string screen() const;

  /// Where `text` first appears. It may end in blanks but cannot span rows.
  std::optional<Position> find(std::string_view text) const;
  bool shows(std::string_view text) const { return find(text).has_value(); }
  bool row_shows(int row, std::string_view text) const;

  ScreenCell cell(int row, int column) const;
  Position cursor() const;

  /// Every byte fed so far.
  const std::string& received() const { return received_; }

  /// The screen with row numbers and the cursor's place, for a failure message.
  std::string picture() const;

 private:
  std::string padded_row(int row) const;

  std::unique_ptr<VTerm, void (*)(VTerm*)> emulator_;
  std::string received_;
  std::size_t interpreted_ = 0;
};

}  // namespace korvo::test
