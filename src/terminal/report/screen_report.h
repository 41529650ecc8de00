// A report on the screen scrolls by as plain console text.
#pragma once

#include <string_view>

namespace korvo {

void begin_scrolling();
void end_scrolling();

void show_report_line(std::string_view line, int lines_printed);

void pause_at_page_end();
void pause_at_report_end();

}  // namespace korvo
