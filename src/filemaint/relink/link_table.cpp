/*
 * Holds the fixed table of chains and finds the rows of an application or of one detail file, and
 * tells whether a row fits a detail's kind. Lookups return a span into the table and not copies,
 * so callers can keep rows and compare them by address. Two orders matter when rows are added:
 * matching rows stay together, and link numbers within a detail file count up from 1 without a
 * gap, because `LinkedFiles` opens masters in row order and picks one by `link_number - 1`.
 */
#include "filemaint/relink/link_table.h"

#include <algorithm>

namespace korvo {
namespace {

// This code and the next stand for a range of kinds in `kind_value`, not for one kind. KVPS file 2
// uses both: the sign of its field 64 chooses between the chain in master fields 35 and 36 and the
// one in 121 and 122. Since `applies_to` tests the codes first, a row cannot ask for a kind of
// exactly 254 or 255.
constexpr int kNotNegative = 255;
constexpr int kNegative = 254;

// The rows of an application lie together, and among them those of a detail file.
// clang-format off
constexpr LinkRow kLinkTable[] = {
    //   detail link master   kind    head tail next prev  key fields
    {"KVGL",  4, 1,  1, 3,   0,   0,  12,  13,  59,   0, {62, 53}},
    {"KVGL",  6, 1,  1, 3,  50,   1, 109, 110, 117,   0, {98}},
    {"KVGL",  6, 2,  1, 3,  50,   2, 111, 112, 117,   0, {98}},
    {"KVAP",  3, 1,  1, 2,   0,   0,  30,  31,  54,   0, {5, 44, 43}},
    {"KVAP",  4, 1,  1, 2,   0,   0,  28,  29,  87,   0, {5, 56, 55}},
    {"KVAP",  5, 1,  4, 0,   0,   0,  58,  59,  64,   0, {62, 44, 43}},
    {"KVAP",  7, 1,  1, 2,   0,   0,  36,  37,  73,   0, {5, 71}},
    {"KVPR", 13, 1,  1, 0,   0,   0, 334, 335,   6,   7, {5, 275}},
    {"KVPR", 14, 1, 13, 0, 279,   0,   8,   9,   6,   7, {5, 280, 48, 49}},
    {"KVPR", 14, 2, 13, 0, 279,   1,  10,  11,   6,   7, {5, 280, 48, 49}},
    {"KVPR", 16, 1,  1, 0, 304,   1,   8,   9,   6,   7, {5, 294, 48}},
    {"KVPR", 16, 2, 11, 0, 304,  11,   8,   9,   6,   7, {5, 294, 48}},
    {"KVPR", 17, 1,  1, 0, 308,   1,  10,  11,   6,   7, {5, 309, 48, 49}},
    {"KVPR", 17, 2, 11, 0, 308,  11,  10,  11,   6,   7, {5, 309, 48, 49}},
    {"KVPR", 18, 1,  1, 0,   0,   0,  12,  13,   6,   7, {5, 325}},
    {"KVCP", 13, 1,  1, 0,   0,   0, 334, 335,   6,   7, {5, 275}},
    {"KVCP", 14, 1, 13, 0, 279,   0,   8,   9,   6,   7, {5, 280, 48, 49}},
    {"KVCP", 14, 2, 13, 0, 279,   1,  10,  11,   6,   7, {5, 280, 48, 49}},
    {"KVCP", 16, 1,  1, 0, 304,   1,   8,   9,   6,   7, {5, 294, 48}},
    {"KVCP", 16, 2, 11, 0, 304,  11,   8,   9,   6,   7, {5, 294, 48}},
    {"KVCP", 17, 1,  1, 0, 308,   1,  10,  11,   6,   7, {5, 309, 48, 49}},
    {"KVCP", 17, 2, 11, 0, 308,  11,  10,  11,   6,   7, {5, 309, 48, 49}},
    {"KVCP", 18, 1,  1, 0,   0,   0,  12,  13,   6,   7, {5, 325}},
    {"KVAR",  6, 1,  1, 0,   0,   0,  52,  53,  70,  71, {69, 73, 76}},
    {"KVAR",  7, 1,  6, 0,   0,   0,  52,  53,  70,  71, {69, 87, 88}},
    {"KVAR",  8, 1,  1, 0,   0,   0,  50,  51,  70,  71, {69, 89, 72}},
    {"KVAR", 10, 1,  9, 0,   0,   0, 101, 102,  70,  71, {69, 106}},
    {"KVAR", 15, 1,  1, 0,   0,   0,  54,  55,  70,  71, {69, 153}},
    {"KVIN",  6, 1,  1, 0,  92,   1,  24,  25,  34,  35, {33, 96}},
    {"KVIN",  6, 2,  1, 0,  92,   2,  26,  27,  34,  35, {33, 98}},
    {"KVIN",  6, 3,  1, 0,  92,   3,  28,  29,  34,  35, {33, 94}},
    {"KVIN",  6, 4,  1, 0,  92,   4,  30,  31,  34,  35, {33, 95, 97}},
    {"KVIN",  6, 5,  8, 0,  92,   5,  30,  31,  34,  35, {33, 95, 97}},
    {"KVIN",  7, 1,  1, 0,   0,   0,  16,  17,  34,  35, {33, 37}},
    {"KVIN",  8, 1,  1, 0,   0,   0,  20,  21,  34,  35, {33, 38}},
    {"KVIN",  9, 1,  1, 0,   0,   0,  22,  23,  34,  35, {33}},
    {"KVIN", 10, 1,  1, 0,   0,   0,  18,  19,  34,  35, {33, 49}},
    {"KVPO",  4, 1,  3, 0,   0,   0,  93,  94,  63,  64, {62, 65}},
    {"KVPS",  2, 1,  1, 0,  64, kNotNegative,  35,  36,  44,  45, {43, 60, 61}},
    {"KVPS",  2, 2,  1, 0,  64, kNegative, 121, 122,  44,  45, {43, 60, 61}},
    {"KVBL",  2, 1,  1, 0,   0,   0,  44,  45,  66,  67, {65, 18}},
    {"KVBL",  3, 1,  2, 0,   0,   0,  87,  88,  66,  67, {65}},
    {"KVBL",  4, 1,  1, 0,  98, 'M',  47,  48,  66,  67, {65, 94}},
    {"KVBL",  4, 2,  2, 0,  98, 'D',  47,  48,  66,  67, {65, 94}},
    {"KVBL",  4, 3,  3, 0,  98, 'S',  47,  48,  66,  67, {65, 94}},
    {"KVOE",  2, 1,  1, 0,   0,   0,  44,  45,  66,  67, {65, 18}},
    {"KVOE",  9, 1,  2, 0,   0,   0,  87,  88,  66,  67, {65}},
    {"KVOE",  8, 1,  1, 0,  98, 'M',  47,  48,  66,  67, {65, 94}},
    {"KVOE",  8, 2,  2, 0,  98, 'D',  47,  48,  66,  67, {65, 94}},
    {"KVOE",  8, 3,  9, 0,  98, 'S',  47,  48,  66,  67, {65, 94}},
    {"KVJC",  6, 1,  1, 0,   0,   0,   8,   9,   6,   7, {5, 211}},
    {"KVJC", 10, 1,  6, 0,   8,   6,  12,  13,   6,   7, {5, 189, 190, 191}},
    {"KVJC", 10, 2,  8, 0,   8,   8,  12,  13,   6,   7, {5, 189, 190, 191}},
    {"KVJC", 15, 1,  1, 0,   8,   1,  10,  11,   6,   7, {5, 211}},
    {"KVJC", 15, 2,  6, 0,   8,   6,  10,  11,   6,   7, {5, 211}},
    {"KVJC", 15, 3,  8, 0,   8,   8,  10,  11,   6,   7, {5, 211}},
    {"KVTB",  2, 1,  1, 0,   0,   0,  78,  79, 164, 165, {162, 155, 90}},
    {"KVTB",  3, 1,  7, 0, 163,   7,  80,  81, 164, 165, {162, 160}},
    {"KVTB",  3, 2,  1, 0, 163,   1,  80,  81, 164, 165, {162, 160}},
    {"KVTB",  3, 3,  2, 0, 163,   2,  80,  81, 164, 165, {162, 160}},
    {"KVTB",  9, 1,  7, 0,   0,   0, 121, 122, 164, 165, {162, 130}},
    {"KVTN",  2, 1,  1, 0,   0,   0,   8,   9,  11,  12, {10, 14}},
    {"KVTN",  5, 1,  4, 0,   0,   0,   8,   9,  11,  12, {10, 14}},
};
// clang-format on

}  // namespace

bool LinkRow::applies_to(std::int32_t kind) const {
  // Both codes must be tested before the cast below. A kind of -1 has the low byte 255, so by its
  // byte alone it would match the row for kinds that are not negative.
  if (kind_value == kNotNegative) return kind >= 0;
  if (kind_value == kNegative) return kind < 0;
  // Only the low byte counts. 'M' is 77, so a kind of 77 fits an 'M' row, and so does 333, which
  // is 256 + 77. Rows without a kind field hold 0 here and fit a kind of 0.
  return static_cast<std::uint8_t>(kind) == kind_value;
}

// "KVIN" with detail file 6 gives five rows, and with `kAllDetailFiles` nine. The value 0 can mean
// all files because no row has a detail file 0. Link numbers start again at 1 for each detail
// file, so in a span of all files they do not identify a row.
LinkRows find_link_rows(std::string_view application, int detail_file) {
  const auto is_wanted = [&](const LinkRow& row) {
    return row.application == application &&
           (detail_file == kAllDetailFiles || row.detail_file == detail_file);
  };
  // With no match this is the end of the table, and the span comes out empty.
  const LinkRow* first = std::ranges::find_if(kLinkTable, is_wanted);
  // The span stops at the first row that is not wanted. A matching row placed further down would
  // be left out without notice.
  return {first, std::find_if_not(first, std::end(kLinkTable), is_wanted)};
}

// The answer hangs on the detail file and not on the link: 47 for KVIN file 9, and 0 for the rest.
int second_master_field(const LinkRow& row) {
  // Inventory's file 9 also names a master record by its number, in a field of its own.
  constexpr std::string_view kInventory = "KVIN";
  // The number alone would not do, because KVOE and KVTB have a detail file 9 as well.
  constexpr int kNumberedDetailFile = 9;
  constexpr int kMasterNumberField = 47;
  return row.application == kInventory && row.detail_file == kNumberedDetailFile
             ? kMasterNumberField
             : kNoField;
}

}  // namespace korvo
