// Dates as texts and as day numbers.
//
// In a text the separator tells the century: 01/15/03 is in 1903 and 01.15.03 in 2003. Day 1 is
// 1 January 1900. This calendar has a 29 February in 1900 and none in 2000; the day numbers in
// every company's files rely on that.
#pragma once

#include <string>

#include "core/layouts/configuration.h"

namespace korvo {

inline constexpr std::string_view kNoDate = "00/00/00";

/// 31 December 2099.
inline constexpr int32_t kLastDayNumber = 73049;

/// The full text of a date typed as MMDD, MM/DD, MMDDYY, MM/DD/YY or "." (each with day and month
/// in `order`), completed from the month-first `working_date`. `kNoDate` when it is not a date.
std::string normalize_date_text(std::string_view typed, DateOrder order,
                                std::string_view working_date);

/// 0 for a text without a month.
int32_t date_text_to_day_number(std::string_view text, DateOrder order = DateOrder::month_first);

std::string day_number_to_date_text(int32_t day, DateOrder order = DateOrder::month_first);

/// A stored date, which is always month first, as it is shown in `order`.
std::string date_in_order(std::string_view stored, DateOrder order);

struct DateTimeText {
  std::string date;
  std::string time;  ///< "HH:MM".
};
DateTimeText format_current_date_time(DateOrder order = DateOrder::month_first);

}  // namespace korvo
