/*
 * Converts dates between text, fields and day numbers. Fields are read from fixed positions as
 * month first; `in` swaps month and day for a day-first order, and `text_of` swaps them back for
 * output. Typed text is checked against the calendar, while stored text passes through a day
 * number, where surplus days roll over: 02/30/01 comes out as 03/02/01.
 */
#include "core/base/dates.h"

#include "core/base/format.h"
#include "platform/system.h"

namespace korvo {
namespace {

// 100 * 365 days and 25 leap days, 1900 included, so day 36525 is 31 December 1999.
constexpr int32_t kDaysOf1900s = 36525;

struct Date {
  int month = 1;
  int day = 1;
  int year = 0;  ///< Within its century.
  bool in_2000s = false;

  // Year 0 of the 2000s is no leap year, which gives that century 36524 days and ends it on day
  // 73049.
  bool is_leap_year() const { return year % 4 == 0 && !(year == 0 && in_2000s); }
  int year_length() const { return is_leap_year() ? 366 : 365; }

  int month_length() const {
    constexpr std::array kLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kLengths[month - 1] + (month == 2 && is_leap_year() ? 1 : 0);
  }

  bool has_month() const { return month >= 1 && month <= 12; }
  // `has_month` must come first, because `month_length` indexes its table with the month
  // unchecked.
  bool is_valid() const { return has_month() && year >= 0 && day >= 1 && day <= month_length(); }

  /// Its own inverse: it turns a date into the order of its text, and back.
  Date in(DateOrder order) const {
    return order == DateOrder::day_first ? Date{day, month, year, in_2000s} : *this;
  }
};

int number_at(std::string_view text, size_t position) {
  return position < text.size() ? decimal_value(text.substr(position, 2)) : 0;
}

/// Of a text with separators, taken as month first.
Date fields_of(std::string_view text) {
  return {number_at(text, 0), number_at(text, 3), number_at(text, 6), character_at(text, 2) == '.'};
}

std::string text_of(const Date& date, DateOrder order) {
  const Date shown = date.in(order);
  const char separator = date.in_2000s ? '.' : '/';
  return format_to_buffer("%02d%c%02d%c%02d", shown.month, separator, shown.day, separator,
                          shown.year);
}

}  // namespace

std::string normalize_date_text(std::string_view typed, DateOrder order,
                                std::string_view working_date) {
  if (typed.starts_with('.')) return date_in_order(working_date, order);

  const Date working = fields_of(working_date);
  Date date = fields_of(typed);
  switch (typed.size()) {
    // Without separators the day starts at position 2, not 3, and nothing tells the century, so
    // the working date supplies it.
    case 4: date = {date.month, number_at(typed, 2), working.year, working.in_2000s}; break;
    case 5: date.year = working.year; break;
    case 6: date = {date.month, number_at(typed, 2), number_at(typed, 4), working.in_2000s}; break;
    case 8: break;
    default: return std::string(kNoDate);
  }
  // The swap must precede the check: day first, 1503 was read as month 15, day 3, and becomes 15
  // March.
  date = date.in(order);
  return date.is_valid() ? text_of(date, order) : std::string(kNoDate);
}

int32_t date_text_to_day_number(std::string_view text, DateOrder order) {
  const Date date = fields_of(text).in(order);
  if (!date.has_month()) return 0;

  int32_t number = (date.in_2000s ? kDaysOf1900s : 0) + date.day;
  // Carries the century because the length of year 0 depends on it. 01.15.03 gives 36525 + 15 + 3
  // * 365 = 37635.
  Date before{.in_2000s = date.in_2000s};
  for (; before.year < date.year; ++before.year) number += before.year_length();
  for (; before.month < date.month; ++before.month) number += before.month_length();
  return number;
}

std::string day_number_to_date_text(int32_t day, DateOrder order) {
  if (day <= 0) return std::string(kNoDate);

  Date date{.day = std::min(day, kLastDayNumber), .in_2000s = day > kDaysOf1900s};
  if (date.in_2000s) date.day -= kDaysOf1900s;
  // A remainder equal to the length is still the last day of that year or month. Day 36585 leaves
  // 60 for 2000, and less 31 and 28 that is 1 March; day 60 is 29 February 1900.
  for (; date.day > date.year_length(); ++date.year) date.day -= date.year_length();
  for (; date.day > date.month_length(); ++date.month) date.day -= date.month_length();
  return text_of(date, order);
}

std::string date_in_order(std::string_view stored, DateOrder order) {
  return day_number_to_date_text(date_text_to_day_number(stored), order);
}

DateTimeText format_current_date_time(DateOrder order) {
  const host::LocalTime now = host::local_time();
  return {text_of({now.month, now.day, now.year % 100, now.year >= 2000}, order),
          format_to_buffer("%02d:%02d", now.hour, now.minute)};
}

}  // namespace korvo
