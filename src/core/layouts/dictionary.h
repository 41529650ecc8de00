// The records of a company's two dictionaries, DS.DAT and FR.DAT.
#pragma once

#include "core/layouts/record_file.h"

namespace korvo {

/// A folder, by its record number in the path table. 0 is no folder.
using PathCode = uint8_t;

// DS.DAT has no header: three fixed records, then the size questions.
inline constexpr int32_t kCompanyRecordNumber = 0;
inline constexpr int32_t kProgramLocationRecordNumber = 1;
inline constexpr int32_t kAuthorizationRecordNumber = 2;
inline constexpr int32_t kFirstSizeQuestionNumber = 3;

inline constexpr int kProgramCount = 100;

struct CompanyRecord {
  Text<3> company;
  Text<31> name;
  std::array<Text<31>, 4> address;
  Text<31> telephone;
  Text<26> system_title;
  Reserved<1> reserved{};
};
static_assert(sizeof(CompanyRecord) == 216);

struct ProgramLocationRecord {
  std::array<PathCode, kProgramCount> folders{};  ///< 0 for a program that is not installed.
  Reserved<116> reserved{};
};
static_assert(sizeof(ProgramLocationRecord) == 216);

/// The access codes that follow those of programs 0 to 99.
enum class SpecialFunction {
  clear = kProgramCount,
  purge,
  remove,
  reprint,
  system_manager,
  add,
  change,
  price_change,
};

struct AuthorizationCodeRecord {
  std::array<BigEndian<int16_t>, 108> codes;  ///< 0 where none is asked for.
};
static_assert(sizeof(AuthorizationCodeRecord) == 216);

struct SizeQuestionRecord {
  // Values of `computed` beside 0 (typed) and 1 to 253 (the sum of that many `lines`).
  static constexpr uint8_t kAboveTimesListed = 254;
  static constexpr uint8_t kProductOfTwoAbove = 255;

  Text<80> text;
  BigEndian<int32_t> answer;
  BigEndian<int32_t> minimum;  ///< On a yes/no line, the answer that means No.
  /// Byte k concerns the k-th data file of FR.DAT: 'M' sizes it by the answer, 'K' gives it the
  /// nodes for that many keys.
  std::array<char, 32> file_use{};
  char title = 0;  ///< 'T': shown without a value.
  char kind = 0;   ///< 'V' number, 'Y' yes/no, 'v' and 'y' the same but fixed; else text only.
  uint8_t computed = 0;
  std::array<int8_t, 91> lines{};  ///< Question indexes, from 0.
  uint8_t help_key = 0;
  uint8_t help_number = 0;

  /// The record behind the last question.
  bool is_last() const { return text == "LAST"; }
};
static_assert(sizeof(SizeQuestionRecord) == 216);

inline constexpr int kHighestDataFile = 98;

/// The last record of FR.DAT describes no file: its path code is the company's work folder.
inline constexpr int kWorkFolderFile = 99;

inline constexpr size_t kMaxKeyFiles = 7;

/// Record 0 of FR.DAT.
struct FileDictionaryHeader {
  FileHeader counts;
  Reserved<6> reserved{};
  Text<6> version;
  Reserved<120> padding{};
};
static_assert(sizeof(FileDictionaryHeader) == 148);

/// Which record a field belongs to. Key files list their fields under `header`.
enum class Section : uint8_t { none = 0, header = 1, data = 2 };

enum class KeyRole : char { none = 0, primary = 'P', secondary = 'S' };

constexpr bool is_key_role(KeyRole role) {
  return role == KeyRole::primary || role == KeyRole::secondary;
}

struct KeyFileEntry {
  uint8_t file = 0;  ///< 0 for none.
  KeyRole kind = KeyRole::none;
};

/// The first record of each file in FR.DAT. Its `FieldListRecord`s follow it.
struct FileRecord {
  static constexpr char kMaster = 'M';
  static constexpr char kKeyFile = 'K';

  uint8_t file = 0;
  Section section = Section::none;
  BigEndian<int16_t> record_length;  ///< Of a key file, the node size.
  BigEndian<int32_t> records_wanted;
  BigEndian<int32_t> next_available;  ///< 1 once the file has been built.
  BigEndian<int32_t> total_used;      ///< 0 once the file has been built.
  BigEndian<int32_t> records_built;
  BigEndian<int16_t> field_count;
  Reserved<2> reserved1{};
  BigEndian<int16_t> saved_key_bytes;  ///< The lengths of the key fields, added up.
  Reserved<2> reserved2{};
  PathCode path_code = 0;
  Reserved<2> reserved3{};
  char kind = 0;
  uint8_t master = 0;  ///< Of a key file.
  Reserved<1> reserved4{};
  std::array<KeyFileEntry, kMaxKeyFiles> key_files{};  ///< In the order of their parts.
  Text<30> description;
  Reserved<70> reserved5{};

  bool is_master() const { return kind == kMaster; }

  void mark_built(int32_t records) {
    next_available = 1;
    total_used = 0;
    records_built = records;
  }
};
static_assert(sizeof(FileRecord) == 148);

/// Any other letter is stored like `bytes`.
enum class FieldType : char {
  real = 'D',     ///< A little-endian IEEE double, rounded to four decimals.
  amount = 'F',   ///< A big-endian int32 of ten-thousandths.
  integer = 'I',  ///< A big-endian int16.
  date = 'J',     ///< A big-endian int32 day number.
  long_integer = 'L',
  text = 'T',  ///< Padded with spaces.
  bytes = 'Y',
};

/// The bytes that a value of this type takes; 0 where the field's length decides.
constexpr int stored_width(FieldType type) {
  switch (type) {
    case FieldType::real: return 8;
    case FieldType::amount:
    case FieldType::date:
    case FieldType::long_integer: return 4;
    case FieldType::integer: return 2;
    default: return 0;
  }
}

struct FieldEntry {
  BigEndian<int16_t> number;
  KeyRole role = KeyRole::none;
  FieldType type = FieldType::bytes;
  uint8_t length = 0;
  Reserved<1> reserved{};
};

/// Fields have no offsets: they lie in the record in the order in which they are listed.
struct FieldListRecord {
  uint8_t file = 0;
  Section section = Section::data;
  uint8_t sequence = 0;  ///< A list with sequence 0 starts at the beginning of the record.
  Reserved<1> reserved1{};
  std::array<FieldEntry, 23> entries{};
  BigEndian<int16_t> node_size;  ///< Of a key file.
  Reserved<2> reserved2{};
  BigEndian<int16_t> count;

  std::span<const FieldEntry> used() const {
    return std::span(entries).first(std::clamp<int>(count, 0, entries.size()));
  }
};
static_assert(sizeof(FieldListRecord) == 148);

}  // namespace korvo
