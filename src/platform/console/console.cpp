/*
 * Gathers output and sends it to the terminal in bursts. Plain bytes collect in `queued` and a PC
 * console's cells in `video`, whose frame joins the queue when `show_console` runs. Whatever
 * changes either must also set `pending_since`, because `show_console` does nothing without it.
 */
#include "platform/console/console.h"

#include <chrono>
#include <string>
#include <utility>

#include "platform/console/ansi_renderer.h"
#include "platform/console/input.h"
#include "platform/console/signals.h"
#include "platform/console/terminal_mode.h"
#include "platform/console/video.h"

namespace korvo::host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kLongestDelay{40};
constexpr std::size_t kQueueLimit = 16 * 1024;

bool attached = false;
std::string queued;
std::optional<AnsiRenderer> video;  ///< Present on a PC console.
std::optional<Clock::time_point> pending_since;
bool left_on_blank_page = false;  ///< The last thing shown was a PC console's empty screen.

// Later changes leave the time alone, so the delay counts from the oldest output still waiting.
void note_change() {
  if (!pending_since) pending_since = Clock::now();
}

template <class... Arguments>
void change_video(void (AnsiRenderer::*change)(Arguments...), Arguments... arguments) {
  if (!video) return;
  (*video.*change)(arguments...);
  note_change();
}

}  // namespace

void attach_console() {
  install_signal_handlers();
  enter_raw_mode();
  // `attached` is not reset by a detach, so a second attach does not look for handed-over keys
  // again.
  if (!std::exchange(attached, true)) take_over_unread_keys();
}

void detach_console() {
  // This comes first because it queues the last frame and decides `left_on_blank_page`, which the
  // next step consumes.
  use_terminal_station();
  // The shell should not be left on a page of our colours.
  if (std::exchange(left_on_blank_page, false)) write_console(kClearTerminal);
  show_console();
  leave_raw_mode();
}

void prepare_console_hand_over() {
  use_terminal_station();
  show_console();
  hand_over_unread_keys();
  if (attached) hold_ending_signals();
}

void use_pc_console(Adapter adapter) {
  // A PC console that is already running keeps its grid and changes just the adapter.
  if (video) return change_video(&AnsiRenderer::set_adapter, adapter);
  video.emplace(adapter, locale_encoding());
}

void use_terminal_station() {
  if (!video) return;
  // The frame has to be taken before `video` is reset, since the grid goes with it.
  queued += video->take_frame();
  queued += kPlainRendition;
  left_on_blank_page = video->is_blank();
  video.reset();
  note_change();
  show_console();
}

bool is_pc_console() { return video.has_value(); }

void write_console(std::string_view bytes) {
  if (bytes.empty()) return;
  queued += bytes;
  left_on_blank_page = false;
  note_change();
  if (queued.size() >= kQueueLimit) show_console();
}

void show_console() {
  // On a PC console this also marks output as pending, so a resize alone leads to a full redraw.
  if (take_resize()) change_video(&AnsiRenderer::invalidate);
  if (!pending_since) return;
  if (video) queued += video->take_frame();
  send_to_terminal(queued);
  queued.clear();
  pending_since.reset();
}

void show_console_if_due() {
  if (take_resize()) change_video(&AnsiRenderer::invalidate);
  if (pending_since && Clock::now() - *pending_since >= kLongestDelay) show_console();
}

void put_video_cell(int row, int column, Cell cell) {
  change_video(&AnsiRenderer::put, row, column, cell);
}

void set_video_cursor(int row, int column) { change_video(&AnsiRenderer::set_cursor, row, column); }

void scroll_video(std::uint8_t attribute) { change_video(&AnsiRenderer::scroll, attribute); }

void clear_video(std::uint8_t attribute) { change_video(&AnsiRenderer::clear, attribute); }

void ring_video_bell() { write_console("\a"); }

}  // namespace korvo::host
