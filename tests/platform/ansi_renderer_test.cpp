/*
 * Checks the escape sequences that the renderer emits for rows, columns and attribute bytes
 * counted from zero. Text goes into the renderer through put, and take_frame hands back what
 * changed since the last frame. Two tests compare those bytes directly. The others feed them to a
 * model terminal and look at the resulting screen, where the order of frames matters because each
 * builds on the one before.
 */
#include "platform/console/ansi_renderer.h"

#include <gtest/gtest.h>

#include "harness/scratch.h"
#include "harness/screen.h"

namespace korvo::host {
namespace {

using test::Colour;

void put_text(AnsiRenderer& video, int row, int column, std::string_view text) {
  // The column is not bounded here, so a long text runs past the right edge and the renderer must
  // drop the rest.
  for (const std::uint8_t character : text) video.put(row, column++, {character, 0x07});
}

TEST(AnsiRenderer, DrawsOnlyWhatChanged) {
  AnsiRenderer video(Adapter::colour, Encoding::utf8);
  put_text(video, 2, 4, "Total 10");
  video.set_cursor(2, 12);
  EXPECT_EQ(video.take_frame(), "\033[3;5H\033[0;37;40mTotal 10");
  put_text(video, 2, 4, "Total 12");
  // Only the last digit differs: column 4 + 7 = 11, which the terminal counts as 12.
  EXPECT_EQ(video.take_frame(), "\033[3;12H\033[0;37;40m2");
  EXPECT_EQ(video.take_frame(), "");
}

TEST(AnsiRenderer, KeepsAnEarlierScreenThroughScrollingUntilItIsCleared) {
  test::Screen screen;
  screen.feed("\r\nleft by the last program");
  AnsiRenderer video(Adapter::colour, Encoding::utf8);
  put_text(video, 1, 0, "LEFT");
  put_text(video, 23, 77, "end, and beyond");
  // Both coordinates lie outside the screen and are expected to be clamped, to row 23 and column
  // 0.
  video.set_cursor(30, -1);
  screen.feed(video.take_frame());
  EXPECT_EQ(screen.row(1), "LEFT by the last program");
  EXPECT_EQ(screen.cursor(), (test::Position{23, 0}));

  // The high four bits of the attribute, here 1 for blue, colour the row that scrolling uncovers.
  video.scroll(0x10);
  screen.feed(video.take_frame());
  EXPECT_EQ(screen.row(0), "LEFT by the last program");
  EXPECT_EQ(screen.row(22), std::string(77, ' ') + "end");
  EXPECT_EQ(screen.row(23), "");
  EXPECT_EQ(screen.cell(23, 79).background, Colour::blue);

  video.clear(0x40);
  screen.feed(video.take_frame());
  EXPECT_EQ(screen.screen(), std::string(24, '\n'));
  EXPECT_EQ(screen.cell(0, 0).background, Colour::red);
}

TEST(AnsiRenderer, ShowsAttributesAsEachAdapterDoes) {
  const struct {
    Adapter adapter;
    std::uint8_t attribute;
    std::string parameters;
  } cases[] = {
      {Adapter::colour, 0x1E, "0;93;44"},   {Adapter::colour, 0xC3, "0;36;41;5"},
      {Adapter::monochrome, 0x07, "0"},     {Adapter::monochrome, 0x09, "0;1;4"},
      {Adapter::monochrome, 0xF0, "0;7;5"}, {Adapter::monochrome, 0x1E, "0;1"},
  };
  for (const auto& [adapter, attribute, parameters] : cases) {
    AnsiRenderer video(adapter, Encoding::ascii);
    video.put(0, 0, {'x', attribute});
    EXPECT_EQ(video.take_frame(), "\033[1;1H\033[" + parameters + "mx");
  }
}

TEST(AnsiRenderer, ShowsTheCodePageAsTheLocaleAllowsAndNoControlBytes) {
  const test::ScratchVariable all("LC_ALL", "");
  const test::ScratchVariable type("LC_CTYPE", std::nullopt);
  const test::ScratchVariable language("LANG", "de_DE.utf8@euro");
  const auto shown = [] {
    // The encoding is looked up anew on each call, so a change of the environment between calls
    // takes effect.
    AnsiRenderer video(Adapter::colour, locale_encoding());
    put_text(video, 0, 0, "\xC9\xCD\xBB\xB3\xC4\x82\033\x7F\xFF\x9B.");
    test::Screen screen;
    screen.feed(video.take_frame());
    return screen.row(0);
  };
  // The escape, 0x7F and 0xFF bytes each become a blank, which keeps the later columns in place.
  EXPECT_EQ(shown(), "╔═╗│─é   ¢.");
  all.set("C");
  EXPECT_EQ(shown(), "+=+|-e   c.");
}

}  // namespace
}  // namespace korvo::host
