// The items of an application's screens.
#pragma once

#include "terminal/report/layout/tables.h"

namespace korvo {

/// Nothing happens when no such item has an area.
void blank_screen_item(int number);

/// Only a field whose screen edit code is 'D' or 'Z' is for display. Shows its failure.
Result show_field_value(const ReportItem& item, int row, int col);

}  // namespace korvo
