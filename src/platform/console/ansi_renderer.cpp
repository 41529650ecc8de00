/*
 * Turns a grid of PC text cells into the ANSI output that brings a terminal up to date. Callers
 * change the wanted grid, and take_frame() compares it with what the terminal is known to show and
 * writes only the differences. Both grids must therefore scroll together, and whatever makes the
 * terminal's state uncertain has to forget the shown grid and cursor.
 */
#include "platform/console/ansi_renderer.h"

#include <algorithm>
#include <utility>

namespace korvo::host {
namespace {

constexpr std::uint8_t kColourBits = 0x07;
constexpr std::uint8_t kBright = 0x08;
constexpr std::uint8_t kBlink = 0x80;
constexpr int kBlack = 0;
constexpr int kUnderlined = 1;
constexpr int kWhite = 7;

/// A PC counts blue, green, red from the lowest bit; ANSI counts red, green, blue.
constexpr std::string_view kAnsiColour = "04261537";

// The terminal may be taller than the grid, so scrolling is confined to the grid's rows.
constexpr std::string_view kBeginScrolling = "\x1b[0m\x1b[1;24r\x1b[24;1H";
constexpr std::string_view kEndScrolling = "\x1b[r";

std::string rendition(std::uint8_t attribute, Adapter adapter) {
  const int foreground = attribute & kColourBits;
  const int background = attribute >> 4 & kColourBits;
  // Starting with 0 resets the terminal, so nothing lingers from the attribute before.
  std::string text = "\x1b[0";
  if (adapter == Adapter::colour) {
    // Attribute 0x1E has foreground 6, bright, on background 1, which gives ESC[0;93;44m: bright
    // yellow on blue.
    text += {';', attribute & kBright ? '9' : '3', kAnsiColour[foreground]};
    text += {';', '4', kAnsiColour[background]};
  } else {
    if (attribute & kBright) text += ";1";
    if (foreground == kUnderlined) text += ";4";
    if (foreground == kBlack && background == kWhite) text += ";7";
  }
  if (attribute & kBlink) text += ";5";
  return text + 'm';
}

}  // namespace

void AnsiRenderer::put(int row, int column, Cell cell) {
  // A cell outside the grid is dropped, whereas set_cursor() pulls its position back to the edge.
  if (row < 0 || row >= kVideoRows || column < 0 || column >= kVideoColumns) return;
  wanted_[row][column] = cell;
}

void AnsiRenderer::set_cursor(int row, int column) {
  cursor_ = {std::clamp(row, 0, kVideoRows - 1), std::clamp(column, 0, kVideoColumns - 1)};
}

void AnsiRenderer::scroll(std::uint8_t attribute) {
  // The shown grid moves as well because the terminal will scroll by itself, which saves sending
  // the moved rows again.
  for (Grid* grid : {&wanted_, &shown_}) std::shift_left(grid->begin(), grid->end(), 1);
  wanted_.back().fill(Cell{' ', attribute});
  // Unknown, so the new row is sent in full with its own attribute.
  shown_.back().fill(std::nullopt);
  // Once the whole grid has scrolled away, further line feeds would change nothing.
  unshown_scrolls_ = std::min(unshown_scrolls_ + 1, kVideoRows);
}

void AnsiRenderer::clear(std::uint8_t attribute) {
  for (Row& row : wanted_) row.fill(Cell{' ', attribute});
  owns_terminal_ = true;
  invalidate();
}

void AnsiRenderer::set_adapter(Adapter adapter) {
  if (std::exchange(adapter_, adapter) != adapter) invalidate();
}

void AnsiRenderer::invalidate() {
  shown_ = {};
  shown_cursor_.reset();
  // The terminal is not cleared until clear() has been called once; before that, only cells that
  // were put are drawn over what it holds.
  clear_first_ = owns_terminal_;
}

std::string AnsiRenderer::take_frame() {
  std::string frame;
  if (std::exchange(clear_first_, false)) {
    frame = kClearTerminal;
    unshown_scrolls_ = 0;
  }
  // Scrolling must precede the cells, since the shown grid already describes the terminal after
  // it.
  draw_scrolling(frame);
  draw_cells(frame);
  // Last, because drawing the cells moves the terminal's cursor.
  if (cursor_) move_to(frame, *cursor_);
  return frame;
}

bool AnsiRenderer::is_blank() const {
  return std::ranges::all_of(wanted_, [](const Row& row) {
    // A cell that was never written counts as not blank, while the colour of a space does not
    // matter.
    return std::ranges::all_of(row, [](auto cell) { return cell && cell->character == ' '; });
  });
}

void AnsiRenderer::draw_scrolling(std::string& frame) {
  if (unshown_scrolls_ == 0) return;
  frame += kBeginScrolling;
  frame.append(std::exchange(unshown_scrolls_, 0), '\n');
  frame += kEndScrolling;
  // Setting the scrolling region moves the terminal's cursor, so the next position has to be sent
  // in full.
  shown_cursor_.reset();
}

void AnsiRenderer::draw_cells(std::string& frame) {
  // Matches no attribute, so the first cell drawn in a frame sets its own.
  int attribute = -1;
  for (int row = 0; row < kVideoRows; ++row) {
    for (int column = 0; column < kVideoColumns; ++column) {
      const std::optional<Cell>& cell = wanted_[row][column];
      if (!cell || cell == shown_[row][column]) continue;
      move_to(frame, {row, column});
      if (std::exchange(attribute, cell->attribute) != cell->attribute) {
        frame += rendition(cell->attribute, adapter_);
      }
      append_character(frame, cell->character, encoding_);
      shown_[row][column] = cell;
      // After the last column this is a position no cell has, so the next row gets an explicit
      // move and does not depend on how the terminal wraps.
      shown_cursor_ = {row, column + 1};
    }
  }
}

void AnsiRenderer::move_to(std::string& frame, Position position) {
  // The terminal advances by itself, so a run of neighbouring cells needs only one move.
  if (shown_cursor_ == position) return;
  frame += "\x1b[";
  // ANSI counts from 1: row 0, column 0 is sent as ESC[1;1H.
  frame += std::to_string(position.row + 1) + ';' + std::to_string(position.column + 1) + 'H';
  shown_cursor_ = position;
}

}  // namespace korvo::host
