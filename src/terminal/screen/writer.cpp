/*
 * Puts characters, cursor moves and attributes on the device, in one of two ways. For a terminal
 * they go out as console text and the active station's sequences; for a PC console they change the
 * cells, with the cursor and attribute kept in `video`. activate_station chooses between the two,
 * and is_direct_video tells the functions below which one is in force. Direct output moves only
 * the cursor in `video`, so show_cursor must follow for the host's cursor to catch up.
 */
#include "terminal/screen/writer.h"

#include "core/base/format.h"
#include "core/process/state.h"
#include "platform/console/console.h"
#include "platform/console/video.h"

namespace korvo {
namespace {

struct VideoState {
  ScreenWriter writer = ScreenWriter::terminal;
  int cursor_row = 0;
  int cursor_col = 0;
  uint8_t attribute = 0;
} video;

const StationRecord& station() { return common().active_station; }

// For a PC console, the first character of each attribute sequence is the attribute byte itself.
uint8_t pc_attribute(size_t index) {
  return static_cast<uint8_t>(station().attribute_sequences[index].characters[0]);
}

/// Sequences are console text, in which a line feed brings its carriage return.
void send_sequence(const Sequence& sequence) {
  for (const char c : sequence.view()) host::write_console(c == '\n' ? "\r\n" : std::string(1, c));
}

// A value of 12 goes out as the single byte 12, as "012" or as "12". The two-digit form holds for
// 0 to 99, offsets included.
void send_cursor_coordinate(int value) {
  const auto digit = [](int number) { return static_cast<char>('0' + number); };
  switch (station().coordinate_encoding) {
    case CoordinateEncoding::binary:
      return host::write_console(std::string(1, static_cast<char>(value)));
    case CoordinateEncoding::three_digits:
      return host::write_console(format_to_buffer("%03d", value));
    default: return host::write_console(std::string{digit(value / 10), digit(value % 10)});
  }
}

/// Console text scrolls its own attribute in; the direct writers scroll in black.
void next_row() {
  if (++video.cursor_row < kScreenRows) return;
  host::scroll_video(common().station_defined ? 0 : video.attribute);
  // After the scroll the cursor stays on the last row, which is now free for the new line.
  video.cursor_row = kScreenRows - 1;
}

void wrap_if_past_the_edge() {
  if (video.cursor_col < kScreenColumns) return;
  video.cursor_col = 0;
  next_row();
}

void write_cell(uint8_t character) {
  // Filling column 79 leaves cursor_col at 80, and this call wraps it when the next character
  // comes. While a station is defined, the last cell of the screen can thus be written without a
  // scroll.
  wrap_if_past_the_edge();
  host::put_video_cell(video.cursor_row, video.cursor_col++, {character, video.attribute});
  // Console text wraps at once, the direct writers only when the next character comes.
  if (!common().station_defined) wrap_if_past_the_edge();
}

}  // namespace

// A terminal is taken as asked, whatever the probes say, and any value other than the two adapters
// becomes bios. An adapter that does not answer gives way to the one that does: colour asked for
// with only monochrome present yields monochrome.
ScreenWriter choose_screen_writer(ScreenWriter access, VideoProbes probes) {
  if (access == ScreenWriter::terminal) return access;
  if (access != ScreenWriter::monochrome && access != ScreenWriter::colour)
    return ScreenWriter::bios;
  if (probes.monochrome && probes.colour) return access;
  if (probes.monochrome) return ScreenWriter::monochrome;
  return probes.colour ? ScreenWriter::colour : ScreenWriter::bios;
}

void activate_station(const StationRecord& station) {
  // The copy comes first because pc_attribute below reads the active station, not the parameter.
  // station_defined is not changed here; that is left to the caller.
  common().active_station = station;
  const ScreenWriter chosen = choose_screen_writer(station.screen_access);
  // The host is switched and the cursor returned to 0, 0 only when the writer changes. A second
  // station with the same writer keeps the cursor where it is.
  if (chosen != video.writer) {
    video = {.writer = chosen};
    if (chosen == ScreenWriter::terminal) {
      host::use_terminal_station();
    } else {
      host::use_pc_console(chosen == ScreenWriter::monochrome ? host::Adapter::monochrome
                                                              : host::Adapter::colour);
    }
  }
  video.attribute = pc_attribute(0);
}

void deactivate_station() {
  activate_station({});
  common().station_defined = false;
}

ScreenWriter screen_writer() { return video.writer; }

void use_pc_attribute(uint8_t attribute) { video.attribute = attribute; }

namespace writer {

void write_character(char c) {
  if (!is_direct_video()) return host::write_console({&c, 1});
  switch (c) {
    case '\a': host::ring_video_bell(); break;
    case '\b': video.cursor_col = std::max(video.cursor_col - 1, 0); break;
    case '\r': video.cursor_col = 0; break;
    case '\n':
      video.cursor_col = 0;
      next_row();
      break;
    default:
      // Control characters other than the four above are dropped. The cast lets characters from
      // 128 up count as printable.
      if (static_cast<uint8_t>(c) >= ' ') write_cell(static_cast<uint8_t>(c));
  }
}

void position_cursor(int row, int col) {
  if (is_direct_video()) {
    video.cursor_row = row;
    video.cursor_col = col;
    return;
  }
  // Before any station is loaded, the coordinates would only show up as digits.
  if (!common().station_defined && station().cursor_lead_in.view().empty()) return;
  // The offsets are added before encoding: with a row offset of 32 and binary coordinates, row 5
  // goes out as byte 37. A scrolling report still gets here with station_defined false, as long as
  // its station has a lead-in.
  row += station().row_offset;
  col += station().column_offset;
  const bool row_first = station().row_first == 'Y';
  send_sequence(station().cursor_lead_in);
  send_cursor_coordinate(row_first ? row : col);
  send_sequence(station().cursor_mid);
  send_cursor_coordinate(row_first ? col : row);
  send_sequence(station().cursor_lead_out);
}

/// Flag bit n belongs to sequence n + 1; sequence 0 is the normal attribute.
void select_attribute(Attr flags) {
  const auto bits = static_cast<unsigned>(flags);
  const AttributeSequences& sequences = station().attribute_sequences;
  // A PC cell has one attribute byte, so the highest flag wins: error and entry together are 2 + 8
  // = 10, whose bit width 4 picks sequence 4. A terminal gets sequence 0, or 1 if high is set, and
  // then one for each further flag; the same 10 sends 0, 2 and 4.
  if (is_direct_video()) {
    video.attribute = pc_attribute(std::bit_width(bits));
    return;
  }
  send_sequence(sequences[bits & 1]);
  for (size_t index = 2; index < sequences.size(); ++index) {
    if (bits >> (index - 1) & 1) send_sequence(sequences[index]);
  }
}

void clear_whole_screen() {
  // The screen is filled with the attribute in force, so callers select it beforehand.
  host::clear_video(video.attribute);
  position_cursor(0, 0);
}

void show_cursor() {
  if (is_direct_video()) host::set_video_cursor(video.cursor_row, video.cursor_col);
}

}  // namespace writer
}  // namespace korvo
