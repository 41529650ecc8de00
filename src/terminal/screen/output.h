// Text on the screen. Positions are those of the current window.
#pragma once

#include "core/base/format.h"
#include "core/process/state.h"
#include "terminal/screen/attributes.h"

namespace korvo {

void put_char(char c);
void move_cursor(int row, int col);
void set_attribute(Attr flags);

/// `set_attribute`, unless these flags are in force already.
void ensure_attribute(Attr flags);

/// Output reaches the terminal before the next key is awaited, or soon after this call.
void flush_console_output();

/// Output reaches the terminal now. For the line that names a long step, as the step starts: the
/// step may wait on the disk, or compute, for seconds without another call that lets the screen
/// catch up. Each call may cost a write, so marks that move every few records take the one above.
void show_console_output();

void print_text_at(int row, int col, Attr flags, std::string_view text);

template <class... Args>
void print_at(int row, int col, Attr flags, Format<Args...> format, const Args&... arguments) {
  print_text_at(row, col, flags, format_to_buffer(format, arguments...));
}

/// At the cursor, in the attribute in force; a line feed brings its carriage return.
void print_console_text(std::string_view text);

template <class... Args>
void print_to_screen(Format<Args...> format, const Args&... arguments) {
  print_console_text(format_to_buffer(format, arguments...));
}

inline void ring_bell() { print_console_text("\a"); }

inline void blank_at(int row, int col, int width, Attr flags = Attr::normal) {
  print_text_at(row, col, flags, repeat_char(' ', width));
}

inline void print_centred(int row, Attr flags, std::string_view text) {
  print_text_at(row, kScreenColumns / 2 - static_cast<int>(text.size()) / 2, flags, text);
}

/// Returns `row`, so that it can stand in a `print_at`.
int clear_line(int row);
void clear_lines(int first_row, int last_row);

/// Repaints what the current window holds there, in other flags.
void redraw_region(int top, int left, int bottom, int right, Attr flags);

inline char vertical_line() { return common().active_station.window.vertical_line; }
inline char horizontal_line() { return common().active_station.window.horizontal_line; }
inline char field_fill() { return common().active_station.window.field_fill; }

}  // namespace korvo
