// The records of UTCONFIG.DAT (stations and printers) and UTSCRNDF.DAT (terminal types).
#pragma once

#include "core/base/text.h"
#include "core/layouts/system_files.h"

namespace korvo {

inline constexpr int kPrinterCount = 32;
inline constexpr int kPrintModeCount = 10;
inline constexpr int32_t kConfigRecordCount = 1 + kConsoleCount + kPrinterCount;

constexpr int32_t station_record_number(int console) { return 1 + console; }
constexpr int32_t printer_record_number(int printer) { return 1 + kConsoleCount + printer; }

/// The name of a station or printer that is not set up.
inline constexpr std::string_view kUndefinedName = "UNDEFINED";

/// Every value but `day_first` means month first.
enum class DateOrder : uint8_t { unset = 0, month_first = 1, day_first = 2 };

/// Record 0 of UTCONFIG.DAT.
struct ConfigHeader {
  Reserved<50> signature{0x20};
  DateOrder date_order = DateOrder::unset;
  Reserved<759> padding{};
};
static_assert(sizeof(ConfigHeader) == 810);

/// Up to 24 bytes to or from a terminal. A 0 byte from the keyboard is stored as 80h.
using Sequence = Text<25>;

/// How a station's screen is written. Any other stored value asks for the BIOS.
enum class ScreenWriter : uint8_t { terminal = 0, monochrome = 1, colour = 2, bios = 3 };

enum class DisplayKind : uint8_t { none = 0, monochrome = 1, colour = 2 };

/// Any other stored value is sent as two digits.
enum class CoordinateEncoding : uint8_t { binary = 1, two_digits = 2, three_digits = 3 };

/// Normal, high, error, titles, entry fields, help and selector bars. A PC console uses only the
/// first byte of each, as its attribute byte.
using AttributeSequences = std::array<Sequence, 7>;

struct KeySequences {
  Sequence up, down, left, right;
  std::array<Sequence, 9> function;  ///< F1 to F9.
  Sequence delete_character, backspace, escape;
};

struct WindowCharacters {
  char field_fill = 0;
  char vertical_line = 0;
  char horizontal_line = 0;
  char corner_upper_left = 0;
  char corner_upper_right = 0;
  char corner_lower_right = 0;
  char corner_lower_left = 0;
};

/// A console's terminal in UTCONFIG.DAT, or a terminal type in UTSCRNDF.DAT.
struct StationRecord {
  Text<25> name;
  Sequence clear_screen;
  AttributeSequences attribute_sequences;
  Sequence aux_on;
  Sequence aux_off;
  Sequence screen_print;
  KeySequences key_sequences;
  WindowCharacters window;
  Sequence cursor_lead_in;
  Sequence cursor_mid;
  Sequence cursor_lead_out;
  uint8_t row_offset = 0;
  uint8_t column_offset = 0;
  char row_first = 0;  ///< 'Y', or the column goes first.
  CoordinateEncoding coordinate_encoding{};
  Text<9> working_date;      ///< Always month first.
  Text<9> last_date_update;  ///< The system date on which the working date was brought forward.
  Text<3> last_company;
  ScreenWriter screen_access = ScreenWriter::terminal;
  DisplayKind display_kind = DisplayKind::none;
  Reserved<1> reserved{};

  bool is_set_up() const { return name != kUndefinedName && !is_blank(name); }
};
static_assert(sizeof(StationRecord) == 810);

/// The codes end at the first NUL, or fill the field.
using PrinterCodes = Text<15>;

struct PrinterRecord {
  Text<25> name;
  std::array<PrinterCodes, kPrintModeCount> on_codes;  ///< Mode 0 is compressed print.
  std::array<PrinterCodes, kPrintModeCount> off_codes;
  Reserved<485> padding{};
};
static_assert(sizeof(PrinterRecord) == 810);

/// Record 0 of UTSCRNDF.DAT.
struct TerminalTypeHeader {
  int8_t type_count = 0;
  Reserved<24> reserved{};
  Text<8> version_text;
  Reserved<777> padding{};
};
static_assert(sizeof(TerminalTypeHeader) == 810);

}  // namespace korvo
