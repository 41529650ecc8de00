// The records of a print layout file, PL.DAT, which is kept sorted over all 36 bytes.
#pragma once

#include "core/layouts/record_file.h"

namespace korvo {

/// The most lines and columns that a layout has.
inline constexpr int kLayoutExtent = 240;

struct LayoutFileHeader {
  FileHeader counts;
  Reserved<7> reserved1{};
  Text<6> version;
  Reserved<7> reserved2{};
};
static_assert(sizeof(LayoutFileHeader) == 36);

enum class LayoutKind : uint8_t { header = 0, text = 1, run = 2, field = 3, label_columns = 5 };

struct LayoutKey {
  uint8_t program = 0;
  uint8_t format = 0;
  uint8_t section = 0;  ///< 0 in a format header.
  uint8_t line = 0;     ///< From 1; 0 in header and label-columns records.
  LayoutKind kind = LayoutKind::header;
  uint8_t column = 0;  ///< From 1; 0 in header and label-columns records.
};

/// The body of a format header or a section header.
struct LayoutHeading {
  static constexpr char kLabels = 'R';
  static constexpr char kWhole = 'N';

  BigEndian<int16_t> record_count = 0;    ///< Of a format, its header included; 0 in a section.
  BigEndian<int16_t> variable_count = 0;  ///< Field records of class 'V'.
  char kind = kWhole;
  uint8_t length = 0;  ///< In lines: of the page, the label or the section.
  uint8_t width = 0;   ///< Of the page; formats only.
  Text<16> description{};
  uint8_t bottom_margin = 0;  ///< Formats only.
  Reserved<4> reserved{};
};

struct LayoutLabelColumns {
  uint8_t across = 1;
  std::array<uint8_t, 24> offsets{};  ///< Added to every column when that label is printed.
  Reserved<3> reserved{};
};

struct LayoutText {
  char blank = ' ';
  uint8_t length = 0;
  Text<25> text{};
  Reserved<1> reserved{};
};

/// More than 24 equal characters.
struct LayoutRun {
  char blank = ' ';
  uint8_t length = 1;
  uint8_t line = 0;
  uint8_t last_column = 0;
  char character = ' ';
  Reserved<23> reserved{};
};

struct LayoutField {
  static constexpr char kVariable = 'V';
  static constexpr uint8_t kNoSignColumn = 0x80;

  BigEndian<int16_t> number = 0;  ///< Of the field in its data file, or of the variable.
  Text<5> application{};
  uint8_t file = 0;
  uint8_t section = 0;
  char field_class = 0;  ///< `kVariable`: supplied by the printing program.
  uint8_t width = 0;
  char type = 0;         ///< C or T text, D or F decimal, I, L or Y integer, J date.
  uint8_t decimals = 0;  ///< The places, and `kNoSignColumn`.
  char rounding = 0;
  char print_edit = 0;
  Reserved<1> reserved1{};
  char screen_edit = 0;
  Reserved<11> reserved2{};

  bool is_variable() const { return field_class == kVariable; }
  bool has_sign_column() const { return (decimals & kNoSignColumn) == 0; }
  int places() const { return decimals & ~kNoSignColumn; }
};

/// The 28 bytes whose meaning depends on the record's kind: one of the five structs above.
struct LayoutBody {
  template <class Body>
  static constexpr LayoutBody of(const Body& body) {
    return std::bit_cast<LayoutBody>(body);
  }

  template <class Body>
  constexpr Body as() const {
    return std::bit_cast<Body>(bytes);
  }

  std::array<Byte, 28> bytes{};
};

struct LayoutRecord {
  LayoutKey key{};
  Reserved<2> reserved{};
  LayoutBody body{};
};
static_assert(sizeof(LayoutRecord) == 36);

/// UPDATEPL.DAT: the application code and company whose layout file awaits Linking.
using LayoutUpdateMarker = Text<7>;

}  // namespace korvo
