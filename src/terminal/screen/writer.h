// The screen writers: a terminal is driven by its station's sequences, a PC console cell by cell.
// Positions here are the screen's; windows and recording lie above.
#pragma once

#include "core/layouts/configuration.h"
#include "terminal/screen/attributes.h"

namespace korvo {

struct VideoProbes {
  bool monochrome = true;
  bool colour = true;
};

/// On this host every adapter answers.
constexpr VideoProbes probe_video() { return {}; }

ScreenWriter choose_screen_writer(ScreenWriter access, VideoProbes probes = probe_video());

/// Makes `station` the active one and puts its screen writer and attributes in force. Anything that
/// changes more than the active station's dates or company goes through here.
void activate_station(const StationRecord& station);

/// Back to plain console text, as before any station was loaded.
void deactivate_station();

ScreenWriter screen_writer();
inline bool is_direct_video() { return screen_writer() != ScreenWriter::terminal; }

/// Writes with this PC attribute byte until the next `set_attribute`. For showing a palette.
void use_pc_attribute(uint8_t attribute);

namespace writer {

void write_character(char c);
void position_cursor(int row, int col);
void select_attribute(Attr flags);

/// A PC console only; a terminal is cleared by a sequence of its station.
void clear_whole_screen();

/// Lets the host's cursor catch up with the text.
void show_cursor();

}  // namespace writer
}  // namespace korvo
