// Formats, amounts and dates.
#include <limits>

#include "core/base/dates.h"
#include "core/base/numbers.h"
#include "support/site.h"

namespace korvo::test {
namespace {

void expect_texts(std::initializer_list<std::pair<std::string, std::string_view>> cases) {
  for (const auto& [made, expected] : cases) EXPECT_EQ(made, expected);
}

// Several results differ from printf: %05d puts the zeros before the sign (-42 gives 00-42), a
// precision cuts the digits of %d (12345 gives 123), %x shows -1 in 16 bits, and %r repeats a
// character. An unknown conversion leaves its letter, and a lone % at the end is dropped.
TEST(Format, Conversions) {
  expect_texts({
      {format_to_buffer("%5d|%-5d|%05d|%05d", -42, -42, 42, -42), "  -42|-42  |00042|00-42"},
      {format_to_buffer("%3.3d %ld %lx %x %o", 12345, 100000, 255, -1, 8), "123 100000 ff ffff 10"},
      {format_to_buffer("%3r%*r|%c|%2c", '-', 2, '=', '\0', 'x'), "---==|| x"},
      {format_to_buffer("%-6.4s|%*.*s", "abcdefg", 4, 2, "xyz"), "abcd  |  xy"},
      {format_to_buffer("%s", "%s%n"), "%s%n"},
      {format_to_buffer("100%% %q %"), "100% q "},
      {format_to_buffer("%.0f %.0f %.0f %.0f", 123.0, 0.0, 0.7, 0.3), "123 0 1 0."},
      {format_to_buffer("%.2f %.2f %.2f %.3f", 2.5, -9.999, 0.0001, 0.0126),
       "2.50 -10.00 0.00 0.013"},
      {format_to_buffer("%e %.1e %g", 0.0, 1e100, 0.0001234), "0.000000e+00 1.0e+100 0.000123400"},
      {format_to_buffer("%g %.2g %g", 1234567.0, 123.0, 999999.7), "1234570 120 1000000"},
  });
}

// 2.345 and -9.995 have no exact binary form, yet they must round as their decimal digits read.
// half_up goes away from zero, so -9.995 becomes -10.0.
TEST(Numbers, RoundByDecimalDigits) {
  EXPECT_EQ(round_amount(2.345, 2, Rounding::half_up), 2.35);
  EXPECT_EQ(round_amount(2.345, 2, Rounding::cut), 2.34);
  EXPECT_EQ(round_amount(2.341, 2, Rounding::up), 2.35);
  EXPECT_EQ(round_amount(-9.995, 2, Rounding::half_up), -10.0);
  EXPECT_EQ(round_amount(99.5, 0, Rounding::half_up), 100.0);
  // The width includes a last column for the minus or a blank, unless SignColumn::none gives it to
  // the digits. A number too wide keeps its leading digits: 1234567 in 4 gives 123 and a blank. A
  // value that rounds to zero loses its minus.
  expect_texts({
      {format_int_with_sign(-42, 6), "   42-"},
      {format_int_with_sign(42, 6, SignColumn::none), "    42"},
      {format_int_with_sign(-32768, 6), "32768-"},
      {format_long_with_sign(1234567, 4), "123 "},
      {format_double_with_sign(-12.505, 8, 2, Rounding::half_up), "  12.51-"},
      {format_double_with_sign(-0.001, 6, 2, Rounding::half_up), " 0.00 "},
  });
}

// Only the length is pinned down: at least the width of 10, and below 400, which leaves room for
// the 309 digits that the highest double has before its point.
TEST(Numbers, ExtremeValuesEnd) {
  using Limits = std::numeric_limits<double>;
  for (const double value : {Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(),
                             Limits::max(), Limits::lowest(), Limits::denorm_min()}) {
    EXPECT_THAT(format_double_with_sign(value, 10, 4, Rounding::half_up).size(),
                testing::AllOf(testing::Ge(10u), testing::Lt(400u)));
  }
}

// A minus may stand behind the number or apart from it, and a second sign does not turn it round
// again. A plus must touch its digits: "+ 5" gives 0.
TEST(Numbers, EntriesAreParsedOrRefused) {
  const std::pair<std::string_view, double> entries[] = {
      {" 12.50- ", -12.5}, {"- 5", -5},  {"-\t5", -5}, {"+5", 5}, {"+ 5", 0},
      {"-5-", -5},         {"- -5", -5}, {"-+5", -5},  {"-", 0},  {".5x", 0.5},
  };
  for (const auto& [text, expected] : entries) {
    // 99 is no expected value, so an entry that yields 0 must really be stored.
    double real = 99;
    EXPECT_OK(parse_double_field(text, real));
    EXPECT_EQ(real, expected) << text;
  }
  int32_t whole = 0;
  EXPECT_OK(parse_long_field("-  70000.9", whole));
  EXPECT_EQ(whole, -70000);
  // A refused entry leaves the target at 7, while an empty one is accepted and stores 0. 40000 is
  // refused because it exceeds 32767.
  int16_t small = 7;
  for (const char* bad : {"A1", "40000", "+inf", "- inf", "1e999"})
    EXPECT_EQ(parse_int_field(bad, small), Result::not_a_number) << bad;
  EXPECT_EQ(small, 7);
  EXPECT_OK(parse_int_field("", small));
  EXPECT_EQ(small, 0);
}

// The separator carries the century: slashes mean 19xx and dots 20xx. Digits typed without one get
// dots.
TEST(Dates, EntriesAreCompletedFromTheWorkingDate) {
  const auto typed = [](std::string_view text, DateOrder order = DateOrder::month_first) {
    return normalize_date_text(text, order, "03.01.03");
  };
  expect_texts({{typed("0704"), "07.04.03"},
                {typed("07/04"), "07/04/03"},
                {typed("070499"), "07.04.99"},
                {typed("07-04-03"), "07/04/03"},
                {typed("02/29/00"), "02/29/00"},
                {typed("02.29.00"), kNoDate},
                {typed("13/01/95"), kNoDate},
                {typed("704"), kNoDate},
                {typed("13/01/95", DateOrder::day_first), "13/01/95"},
                {typed(".", DateOrder::day_first), "01.03.03"}});
}

// In this calendar 1900 has a leap day and 2000 has none: day 60 is 02/29/00, and day 36585 is
// already 03.01.00. Days beyond the last are held at 12.31.99.
TEST(Dates, DayNumbersKeepTheStoredCalendar) {
  const std::pair<int32_t, std::string_view> days[] = {
      {1, "01/01/00"},     {60, "02/29/00"},    {36525, "12/31/99"}, {36526, "01.01.00"},
      {36585, "03.01.00"}, {73049, "12.31.99"}, {99999, "12.31.99"}, {-5, kNoDate}};
  for (const auto& [day, text] : days) EXPECT_EQ(day_number_to_date_text(day), text);
  for (int32_t day = 1; day <= kLastDayNumber; day += 7) {
    const std::string text = day_number_to_date_text(day, DateOrder::day_first);
    ASSERT_EQ(date_text_to_day_number(text, DateOrder::day_first), day) << text;
  }
}

}  // namespace
}  // namespace korvo::test
