// The screen writers, windows, messages and help.
#include "compiler/compiler.h"
#include "core/process/leaving.h"
#include "support/console.h"
#include "terminal/entry/keys.h"
#include "terminal/entry/prompts.h"
#include "terminal/screen/popup.h"

namespace korvo::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using TerminalStation = ConsoleTest;

// The same console, set up as a colour PC instead of the default station.
struct PcConsole : ConsoleTest {
  PcConsole() : ConsoleTest(StationType::pc_colour) {}
};

// Without a colour adapter the monochrome one is taken; with neither, or for an unknown writer,
// the BIOS.
TEST(ScreenWriter, FallsBackToTheAdapterThatAnswers) {
  EXPECT_EQ(choose_screen_writer(ScreenWriter::colour, {.colour = false}),
            ScreenWriter::monochrome);
  EXPECT_EQ(choose_screen_writer(ScreenWriter::monochrome, {false, false}), ScreenWriter::bios);
  EXPECT_EQ(choose_screen_writer(ScreenWriter{9}), ScreenWriter::bios);
}

TEST_F(TerminalStation, SendsItsOwnSequencesAsTheyStand) {
  StationRecord station;
  // The percent signs are ordinary bytes of the sequence and have to reach the terminal
  // unformatted.
  station.cursor_lead_in = "<%s";
  station.cursor_mid = ",";
  station.cursor_lead_out = ">";
  station.attribute_sequences = {Sequence("n"), Sequence("h"), Sequence("e")};
  station.coordinate_encoding = CoordinateEncoding::three_digits;
  const auto bytes = [&] {
    activate_station(station);
    return show([] {
      set_attribute(Attr::normal);
      print_at(5, 12, Attr::high | Attr::error, "x");
    });
  };
  // Column 12 comes before row 5 as long as row_first is unset, and the combined attribute sends
  // both h and e.
  EXPECT_EQ(bytes(), "n<%s012,005>hex");
  station.row_first = 'Y';
  station.row_offset = station.column_offset = 32;
  station.coordinate_encoding = CoordinateEncoding::binary;
  // Binary adds the offset of 32: row 5 is 37, a percent sign, and column 12 is 44, a comma. The
  // first comma is cursor_mid, the second the column.
  EXPECT_EQ(bytes(), "n<%s%,,>hex");
}

TEST_F(PcConsole, DrawsTheFrameWrapsAndScrolls) {
  identity() = {{"KVGL", "01"}, "03.07"};
  common().program_title = "Post";
  common().company_record.name = "ACME LTD   ";
  common().company_record.system_title = "Ledger";
  common().active_station.working_date = "02.01.03";
  common().date_order = DateOrder::day_first;
  show([] { paint_screen(); });
  EXPECT_EQ(screen.row(0),
            format_to_buffer("%-38s%-17sVer.KVGL00:03.07 01.02.03", "Ledger", "Post"));
  EXPECT_EQ(screen.find(" 01-ACME LTD "), (Position{1, 34}));

  // ab fills the last two columns of the bottom row, so the screen moves up a line to make room
  // for cd.
  show([] { print_at(23, 78, Attr::normal, "ab\1cd"); });
  EXPECT_EQ(screen.find("ab"), (Position{22, 78}));
  EXPECT_EQ(screen.row(23), "cd");
}

TEST_F(TerminalStation, ClosingAWindowRestoresWhatLayBeneath) {
  show([] { print_at(6, 0, Attr::high, "%80r", 'o'); });
  const std::string full_screen = screen.screen();
  show([] {
    ASSERT_TRUE(open_popup_window(4, 10, 5, 30, Attr::help));
    print_at(2, 1, Attr::help, "the lower window");
  });
  const std::string one_window = screen.screen();
  show([] {
    // The first window is already open, so these bring the count to nine, and the tenth is
    // refused.
    for (int depth = 2; depth <= 9; ++depth)
      ASSERT_TRUE(open_popup_window(5, 15, 9, 99, Attr::error));
    EXPECT_FALSE(open_popup_window(0, 0, 5, 5, Attr::error));
    for (int depth = 9; depth >= 2; --depth) close_popup_window();
  });
  EXPECT_EQ(screen.screen(), one_window);
  show(close_popup_window);
  EXPECT_EQ(screen.screen(), full_screen);
  // The attributes beneath have to come back along with the characters.
  EXPECT_TRUE(screen.cell(6, 20).bright);
}

TEST_F(TerminalStation, OnlyTheFirstMessageShowsAndOnlyItsInsertIsFilled) {
  std::string file(68 * 4, '\0');
  file[15] = 3;
  file.replace(68, 19, "RW\2Lost %s, 100%d%n");
  // The last byte of record 1 names record 3, whose text is shown along with it as the remedy.
  file[68 + 67] = 3;
  file.replace(2 * 68, 8, "F \1Fatal");
  file.replace(3 * 68, 13, "R \1Restore it");
  site.write("FILES/UTMESSAG.DAT", file);
  const auto message = [&](int number) {
    push_back_key(' ');
    return show([&] { show_error(Location::sort, static_cast<Result>(number), "%s.DAT"); });
  };

  EXPECT_THAT(message(1), AllOf(HasSubstr("Lost %s.DAT, 100%d%n"), HasSubstr("Restore it"),
                                HasSubstr("Message Number: 80/  1R:   Program:UTIL00:")));
  // Message 1 still counts as shown until dismiss_message(), so nothing is sent for another.
  EXPECT_EQ(message(3), "");
  show(dismiss_message);
  // 4 * 68 bytes hold records 0 to 3, so number 4 lies past the end.
  EXPECT_THAT(message(4), HasSubstr("Unable To Display Error Description"));
  show(dismiss_message);
  // An F record leaves the program by throwing, with the next program's name already set.
  EXPECT_THROW(show([] { show_error(static_cast<Result>(2)); }), ProgramLeft);
  EXPECT_EQ(common().program_name_buffer, "UTIL0002.OVR");
}

TEST_F(TerminalStation, AnInsertOfSeveralLinesTakesAWindowLineEach) {
  const Source source("message 1 window\n  Not enough room.\n  %s\n  Make room.\n");
  site.write("FILES/UTMESSAG.DAT", compile_messages(source));
  push_back_key(' ');
  const std::string bytes = show(
      [] { show_error(Result::not_found, "For KVGL0101.DAT:\n100 bytes on /\n20 bytes on /mnt"); });
  Screen window;  // As it is shown until the key closes it.
  window.feed(bytes.substr(0, bytes.find("Touch any key")));
  const std::optional<Position> first = window.find("For KVGL0101.DAT:");
  // Ends the test here if the line is missing, because below() dereferences it.
  ASSERT_TRUE(first) << window.screen();
  const auto below = [&](int rows) { return Position{first->row + rows, first->column}; };
  EXPECT_EQ(window.find("100 bytes on /"), below(1));
  EXPECT_EQ(window.find("20 bytes on /mnt"), below(2));
  // The message has a single line for %s, but the three inserted lines push its next line down to
  // the third below the first.
  EXPECT_EQ(window.find("Make room."), below(3));
}

TEST_F(TerminalStation, HelpPagesAndShowsItsKeyOnRequest) {
  std::string text = "topic 8 1 U 0\n";
  for (int line = 1; line <= 40; ++line) text += format_to_buffer("  line %d.\n", line);
  const Source source(text + "topic 0 0 X 0\n  the keys.\ntopic 8 3 U 0\n  only line.\n");
  std::string file = compile_help({&source, 1});
  file[file.size() - 70 + 7] = 3;  // The last topic claims two lines more than the file holds.
  // One record of 0xff and one of 0x1a follow the last topic, whose raised count reaches into
  // both; neither may be displayed.
  site.write("FILES/UTILHELP.DAT", file + std::string(70, '\xff') + std::string(70, '\x1a'));
  const auto help_after = [&](const std::string& keys, const HelpTopic& topic = help(8, 1)) {
    type(keys);
    return show([&] { show_help(topic); });
  };

  EXPECT_THAT(help_after(kUp + " "), AllOf(HasSubstr("line 18."), Not(HasSubstr("line 19.")),
                                           HasSubstr("F1=Standard Keys")));
  // Else F1 in it would open the same help again and again.
  EXPECT_THAT(help_after(" ", kStandardKeysHelp),
              AllOf(HasSubstr("the keys."), Not(HasSubstr("F1=Standard Keys"))));
  EXPECT_THAT(help_after(kDown + kDown + kDown + " "), HasSubstr("line 40."));
  EXPECT_EQ(help_after("", help(8, 2)), "");
  EXPECT_THAT(help_after(" ", help(8, 3)),
              AllOf(HasSubstr("only line."), Not(HasSubstr("\xff")), Not(HasSubstr("\x1a"))));
  // With QHELP set, a missing topic shows its key, so the check for silence above has to come
  // before this.
  const ScratchVariable keys_only("QHELP", "1");
  EXPECT_THAT(help_after(" ", help(8, 2)), HasSubstr("Section:2:"));
}

}  // namespace
}  // namespace korvo::test
