// The pieces from which stations and printers are defined.
#include "support/console.h"
#include "terminal/report/report.h"
#include "utilsetup/configuration/byte_entry.h"
#include "utilsetup/configuration/config_file.h"
#include "utilsetup/customize/key_capture.h"
#include "utilsetup/customize/palette.h"
#include "utilsetup/printer/printer_definition.h"

namespace korvo::test {
namespace {

using namespace std::string_literals;
using Kind = ByteEntry::Kind;

// Reads what was typed for one byte of a sequence, first by the default grammar and then by the
// one for attributes. A number is reduced to a byte, so 300 stores 300 - 256 = 44 and -1 stores
// 0xFF. Hex digits are read up to the first other character: "$1x" gives 1. A comma takes the next
// character literally, which is how a q can be stored although a plain q quits. Jump distances are
// not reduced, so ";300" keeps its 300.
TEST(ByteEntry, Grammar) {
  constexpr ByteGrammar kAttribute{.lone_comma_keeps = true, .has_jumps = true};
  struct Case {
    std::string_view text;
    ByteEntry entry;
    ByteGrammar grammar{};
  };
  for (const auto& [text, entry, grammar] : std::vector<Case>{
           {"", {Kind::keep}},
           {",q", {Kind::store, 'q'}},
           {",", {Kind::store, 0}},
           {"$A9", {Kind::store, 0xA9}},
           {"$ff", {Kind::store, 0xFF}},
           {"$1x", {Kind::store, 1}},
           {"$-1", {Kind::store, 0}},
           {"-1", {Kind::store, 0xFF}},
           {"300", {Kind::store, 44}},
           {".", {Kind::clear_rest}},
           {"@5", {Kind::keep_rest}},
           {";5", {Kind::store, 0}},
           {"q", {Kind::quit}},
           {"Q", {Kind::store, 0}, {.has_quit = false}},
           {",", {Kind::keep}, kAttribute},
           {";", {Kind::keep_rest}, kAttribute},
           {"@-2", {Kind::keep_rest}, kAttribute},
           {"@99", {Kind::jump, 99}, kAttribute},
           {";300", {Kind::jump, 300}, kAttribute},
       }) {
    EXPECT_EQ(parse_byte_entry(text, grammar), entry) << text;
  }
}

TEST(ByteEntry, JumpsPastTheEndFinishTheSequence) {
  std::array<Byte, 24> sequence{};
  // A jump of 5 from index 2 leads to 2 + 5 + 1 = 8. By the same sum 21 reaches 24, the end, and
  // longer jumps stop there.
  EXPECT_EQ(apply_byte_entry({Kind::jump, 5}, sequence, 2), 8);
  for (const int positions : {21, 22, 99, 300})
    EXPECT_EQ(apply_byte_entry({Kind::jump, positions}, sequence, 2), 24) << positions;
}

TEST(KeyCapture, TellsTheKeyFromTheEnding) {
  using State = KeyCapture::State;
  struct Case {
    std::string typed;
    State state;
    std::string bytes{};
  };
  // Two escapes and a return end the capture; with nothing before them the old key is kept.
  // Escapes that turn out not to begin the ending belong to the key, and after the first byte a
  // return or tab does too. A leading zero is stored as 0x80. The last case fills up at 24 bytes,
  // but the capture has to wait for the y to know that its escapes are no ending.
  for (const Case& each : std::vector<Case>{
           {"\33\33\r", State::kept},
           {"\33\r", State::kept},
           {"\t", State::abandoned},
           {"\33[A\33\33\r", State::complete, "\33[A"},
           {"\33\33\33\r", State::complete, "\33"},
           {"\33\33\33x\33\33\r", State::complete, "\33\33\33x"},
           {"\1\r\t\33\r\33\33\r", State::complete, "\1\r\t\33\r"},
           {"\0H\33\33\r"s, State::complete, "\x80H"},
           {std::string(23, 'x') + "\33\33y", State::complete, std::string(23, 'x') + "\33"},
       }) {
    KeyCapture capture;
    // Everything before the last byte must leave the capture open, so a capture that ends too
    // early fails here.
    for (const char byte : each.typed.substr(0, each.typed.size() - 1))
      ASSERT_EQ(capture.take(byte), State::collecting);
    EXPECT_EQ(capture.take(each.typed.back()), each.state);
    EXPECT_EQ(capture.bytes(), each.bytes);
  }
}

TEST(Palette, DependsOnTheKindOfStation) {
  struct Case {
    ScreenWriter access;
    DisplayKind display;
    size_t choices, number;
    std::string_view sequence;
  };
  // Numbers count from 1, so 32 selects index 31, the attribute byte 0x1F. In the last case the
  // index is 128 + 64 + 8 + 3: the 3 gives 33, the 64 (four times 16) gives 44, the 8 gives the 1
  // in front, and the 128 leaves out the 5 that index 0 has.
  for (const Case& each : std::vector<Case>{
           {ScreenWriter::monochrome, DisplayKind::monochrome, 6, 6, "\xF0"},
           {ScreenWriter::bios, DisplayKind::none, 256, 1, ""},
           {ScreenWriter::colour, DisplayKind::colour, 256, 32, "\x1F"},
           {ScreenWriter::terminal, DisplayKind::monochrome, 6, 5, "\33[0;1;5m"},
           {ScreenWriter::terminal, DisplayKind::colour, 256, 1, "\33[0;5;30;40m"},
           {ScreenWriter::terminal, DisplayKind::colour, 256, 129 + 64 + 8 + 3, "\33[1;33;44m"},
       }) {
    StationRecord station;
    station.screen_access = each.access;
    station.display_kind = each.display;
    const auto palette = palette_of(station);
    ASSERT_EQ(palette.size(), each.choices);
    EXPECT_EQ(palette[each.number - 1].view(), each.sequence);
  }
}

using ConfigCreation = SiteTest;

TEST_F(ConfigCreation, IsWholeOrNothingAndSparesAnExistingFile) {
  {
    // Less than the 52,650 bytes of a whole file, so creation fails partway and must remove what
    // it has written.
    const FileSizeLimit limit(30000);
    EXPECT_EQ(create_config_file(), Result::disk_full);
  }
  EXPECT_TRUE(std::filesystem::is_empty("USER"));

  ASSERT_OK(create_config_file());
  // Compared with == inside EXPECT_TRUE, so a failure does not print both contents.
  EXPECT_TRUE(site.read("USER/UTCONFIG.DAT") == ' ' + std::string(52649, '\0'));

  site.write("USER/UTCONFIG.DAT", "another station was quicker");
  ASSERT_OK(create_config_file());
  EXPECT_EQ(site.read("USER/UTCONFIG.DAT"), "another station was quicker");
}

using PrinterDefinition = ConsoleTest;

TEST_F(PrinterDefinition, FramesAReportInItsMode) {
  const ScratchVariable port("LPT1", site.path("PAPER"));
  site.write("PAPER", "");
  // The keys are queued before the console code runs. 27, a literal E and 0xA9 make the opening
  // sequence, and the dot clears the rest of it. 18 is the byte 0x12 that the test finds behind
  // the report's last line.
  type(
      "Laser\r7\r\r\r"
      "27\r,E\r$A9\r.\r"
      "18\r@\r"
      "Y\r"
      "7\r0\r");
  // An ASSERT macro returns from the function around it, here the lambda, so the checks on the
  // paper below still run.
  show([] {
    PrinterRecord printer;
    ASSERT_TRUE(edit_printer_definition(printer));
    {
      // The inner block closes the configuration before a destination is selected from it.
      ConfigFile config;
      ASSERT_OK(config.open());
      ASSERT_OK(config.write_printer(printer, 0));
    }
    ASSERT_TRUE(select_print_destination());
    start_report_output();
    output_report_line("TOTAL");
    end_report_output();
    EXPECT_OK(close_report_destination());
  });
  EXPECT_THAT(site.read("PAPER"), testing::StartsWith("\33E\xA9TOTAL"));
  EXPECT_THAT(site.read("PAPER"), testing::HasSubstr("\r\n\x12"));
}

}  // namespace
}  // namespace korvo::test
