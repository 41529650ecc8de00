/*
 * Clears the screen and draws the title line, the rules, boxes and a progress bar. paint_screen
 * puts the normal attribute in force first, because a direct writer clears with the current one,
 * then clears, draws the frame or does both. Drawing goes through print_at, so positions are those
 * of the current window, which also records the result while recording is on.
 */
#include "terminal/screen/frame.h"

#include "terminal/screen/window_table.h"
#include "terminal/screen/writer.h"

namespace korvo {
namespace {

constexpr std::string_view kBasicUtilities = "KQIU";
constexpr int kHelpOfferColumn = 5;
constexpr int kConsoleColumn = 69;

void clear_screen() {
  release_window_buffers();
  WindowTable& table = window_table();
  // At level 0 the station's clear sequence goes out without being recorded as text. The level is
  // afterwards set to 1 outright, not restored, so an UnrecordedOutput that lived across this call
  // would leave it at 2.
  table.recording_level = 0;
  table.screen_image.fill({});
  if (is_direct_video()) {
    writer::clear_whole_screen();
  } else {
    print_text_at(0, 0, Attr::titles, common().active_station.clear_screen);
  }
  table.current().row = table.current().col = 0;
  table.recording_level = 1;
}

std::string_view system_title() {
  if (identity().application == kUtilities) return "Corvane Accounting System";
  if (identity().application == kBasicUtilities) return "Tamberlyn+ Basic";
  return common().company_record.system_title;
}

void draw_frame() {
  const ProgramIdentity& program = identity();
  // The rules come first because the help offer, the company and the console number are printed
  // over them.
  draw_rule(kTopRuleRow, Attr::titles);
  draw_rule(kBottomRuleRow, Attr::titles);
  print_at(kBottomRuleRow, kHelpOfferColumn, Attr::titles, "F1=Help");
  print_at(0, 0, Attr::titles, "%-25.25s  %23r     Ver.%4.4s%02.2d:%5.5s %8.8s", system_title(),
           ' ', program.application, common().program_number, program.version,
           working_date_display());
  print_centred(0, Attr::high, common().program_title);

  if (!is_blank(program.company) && !program.is_master()) {
    const std::string_view name = trim_right(common().company_record.name);
    print_centred(kTopRuleRow, Attr::titles, format_to_buffer(" %2s-%s ", program.company, name));
  }
  if (program.application == kUtilities || program.application == kBasicUtilities)
    print_at(kTopRuleRow, kConsoleColumn, Attr::titles, "Console:%02d", common().console_number);
}

}  // namespace

void paint_screen(Paint mode) {
  set_attribute(Attr::normal);
  if (mode != Paint::frame_only) clear_screen();
  if (mode != Paint::clear_only) draw_frame();
}

void draw_box(int top, int bottom, int right, Attr flags) {
  const WindowCharacters& box = common().active_station.window;
  // `right` is a column, not a width: with 10, the corners stand in columns 0 and 10 and nine line
  // characters fill 1 to 9.
  print_at(top, 0, flags, "%c%*r%c", box.corner_upper_left, right - 1, box.horizontal_line,
           box.corner_upper_right);
  for (int row = top + 1; row < bottom; ++row) {
    print_at(row, 0, flags, "%c", box.vertical_line);
    print_at(row, right, flags, "%c", box.vertical_line);
  }
  print_at(bottom, 0, flags, "%c%*r%c", box.corner_lower_left, right - 1, box.horizontal_line,
           box.corner_lower_right);
}

bool ProgressBar::show(double fraction) {
  constexpr int kFirstColumn = 2;
  constexpr int kLength = 75;
  // The fraction is cut to whole columns and only the new part is drawn. At 0.5 the bar ends in
  // column 39, so 2 to 39 are filled; at 0.75 it ends in 58, and 40 to 58 are added. A fraction
  // that falls back draws nothing.
  const int end = kFirstColumn + static_cast<int>(std::clamp(fraction, 0.0, 1.0) * kLength);
  if (end <= end_) return false;
  const int start = std::max(kFirstColumn, end_ + 1);
  print_at(row_, start, Attr::high, "%*r", end - start + 1, '*');
  end_ = end;
  return true;
}

}  // namespace korvo
