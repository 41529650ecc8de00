// The records of the path table, the current-company table, the messages and the help files.
#pragma once

#include "core/layouts/record_file.h"

namespace korvo {

inline constexpr int kConsoleCount = 32;

/// UTPATHTB.DAT: record n is the folder of path code n, ending with its separator.
using PathRecord = Text<52>;

/// UTAPPLTB.DAT: the company that each console works with in one application.
struct ApplicationRecord {
  Text<5> application;
  std::array<Text<3>, kConsoleCount> companies;
  Reserved<27> reserved{};
};
static_assert(sizeof(ApplicationRecord) == 128);

/// Record 0 of UTMESSAG.DAT.
struct MessageFileHeader {
  FileHeader counts;  ///< `highest_used` covers the explanation records too.
  Text<6> version;
  Reserved<2> reserved{};
  BigEndian<int32_t> last_message;  ///< The explanation records lie behind it.
  Reserved<40> padding{};
};
static_assert(sizeof(MessageFileHeader) == 68);

/// A message, at the record of its number, or one line of its explanation.
struct MessageRecord {
  static constexpr char kFatal = 'F';
  static constexpr char kRecoverable = 'R';
  static constexpr char kWindow = 'W';

  char type = 0;
  char display = 0;
  uint8_t line_count = 0;  ///< Of the window form, this line included.
  Text<61> text;           ///< "%s" stands for the insert.
  BigEndian<int32_t> next_explanation;
};
static_assert(sizeof(MessageRecord) == 68);

/// Record 0 of a help file.
struct HelpFileHeader {
  FileHeader counts;
  Text<6> version;
  Reserved<48> padding{};
};
static_assert(sizeof(HelpFileHeader) == 70);

struct HelpKey {
  uint8_t program = 0;
  uint8_t section = 0;
  char letter = 0;
  uint8_t zero = 0;
  BigEndian<int16_t> number = 0;
  uint8_t line = 1;
};
static_assert(sizeof(HelpKey) == 7);

/// One line of a topic. A help file is sorted by key.
struct HelpRecord {
  HelpKey key;
  uint8_t line_count = 0;  ///< Of the topic; read from its first line.
  Text<62> text;
};
static_assert(sizeof(HelpRecord) == 70);

}  // namespace korvo
