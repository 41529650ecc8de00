/*
 * Launches the programs on a terminal and drives the station set-up dialogue from the keyboard.
 * Each test enters menu choices and then checks the picture, the bytes received, the exit status,
 * or the records left in USER/UTCONFIG.DAT and FILES/UTSCRNDF.DAT. One helper works through the
 * key test, another recognises the utilities menu to which a finished set-up leads. A failed
 * ASSERT inside a helper leaves only that helper, so the calling test runs on.
 */
#include "core/records/record_file.h"
#include "station_site.h"

namespace korvo::test {
namespace {

using SpecifyStation = StationSite;
using Keys = std::array<std::string, 16>;

const std::string kEndOfKey = "\33\33\r";

/// From the customise menu, and back to it.
void pass_key_test(Terminal& terminal, const Keys& keys) {
  ASSERT_TRUE(enter(terminal, {"K", "T"}));
  // Keys go out as bare bytes without Enter, in the order F1 to F9, up, down, left, right,
  // backspace, delete, escape.
  for (const std::string& key : keys) ASSERT_TRUE(terminal.press(key));
  ASSERT_TRUE(terminal.shows("All Keys Passed.")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
}

void expect_utilities_menu(const Terminal& terminal) {
  EXPECT_EQ(terminal.find("2=Specify Station"), (Position{4, 28})) << terminal.picture();
  EXPECT_EQ(terminal.find("Console:00"), (Position{1, 69}));
  EXPECT_EQ(terminal.cursor(), (Position{22, 15}));
}

TEST_F(SpecifyStation, FirstStartLeadsToTheUtilitiesMenu) {
  Terminal terminal(launch("KORVO.EXE"));
  ASSERT_TRUE(enter(terminal, {"c"}));
  EXPECT_TRUE(terminal.shows("Must Specify Station Characteristics First."));
  ASSERT_TRUE(enter(terminal, {"", "8"}));
  EXPECT_TRUE(terminal.shows("Invalid Entry"));

  // Typing 9, Backspace, 1 must count as 1. Choice 2 has by then reached console 31, while choice
  // 1 altered console 0.
  ASSERT_TRUE(enter(terminal, {"", "2", "x", "y", "9" + kBackspace + "1", "n"}));
  EXPECT_TRUE(terminal.shows("Currently Set Up As PC Colour For Console Number 0"));
  EXPECT_EQ(station(0).name.view(), "PC Colour");
  EXPECT_EQ(station(31).name.view(), "PC Monochrome");
  ASSERT_TRUE(enter(terminal, {"q"}));
  expect_utilities_menu(terminal);
  EXPECT_EQ(terminal.cell(10, 0).background, Colour::blue);
}

TEST_F(SpecifyStation, EndsTheProcessWhenItCannotSetAStationUp) {
  const auto expect_end = [&](const std::string& text, const std::string& keys, int status) {
    Terminal terminal(specify_station());
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows(text)) << terminal.picture();
    terminal.type(keys);
    EXPECT_EQ(terminal.wait_for_exit(), status) << text;
    EXPECT_FALSE(terminal.shows("0000")) << "a cursor address without a station";
  };
  expect_end("Currently Set Up As UNDEFINED", "q\r", 0);
  expect_end("Currently Set Up As UNDEFINED", kCtrlZ + "q", 0);
  {
    // The exclusive hold ends with this block; the checks after it need the file free.
    OpenFile held;
    ASSERT_OK(open_record_file(config_file(), OpenMode::exclusive, held));
    expect_end("File UTCONFIG.DAT is being used by another process", kEnter, 0);
  }
  // Five records are the leading one and those of consoles 0 to 3.
  std::filesystem::resize_file("USER/UTCONFIG.DAT", 5 * kRecordLength);
  expect_end("FIO ERROR #5 while accessing file UTCONFIG.DAT", kEnter, 255);
  // The configuration is still cut short here, so this message also shows that the missing type
  // file is noticed before the failing read.
  std::filesystem::remove("FILES/UTSCRNDF.DAT");
  expect_end("File UTSCRNDF.DAT cannot be opened", kEnter, 0);
}

TEST_F(SpecifyStation, RollsThroughManyTypes) {
  std::string types(49 * kRecordLength, '\0');
  // Byte 0 of the leading record is the number of types, so 1 + 48 records make up the file.
  types[0] = 48;
  for (int type = 1; type <= 48; ++type) types[type * kRecordLength] = 'T';
  site.write("FILES/UTSCRNDF.DAT", types);

  Terminal terminal(specify_station());
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(terminal.shows("Ver. 02---  ***"));
  EXPECT_TRUE(terminal.shows("47-T                      99-Custom Station")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"r"}));
  EXPECT_TRUE(terminal.shows("48-T                      99-Custom Station"));
  EXPECT_FALSE(terminal.shows("47-T"));
  ASSERT_TRUE(enter(terminal, {"r"}));
  // The two blanks keep 11-T, 21-T and the like from matching: rolling past type 48 starts again
  // at type 1.
  EXPECT_TRUE(terminal.shows("  1-T"));
}

TEST_F(SpecifyStation, ATerminalDefinedByHandRunsTheMenus) {
  const Keys keys{"\33a", "\33b", "\33c", "\33d", "\33e", "\33f", "\33g", "\33h",
                  "\33i", "\20",  "\16",  "\2",   "\6",   "\10",  "\4",   "\33\33"};
  Terminal terminal(launch("KORVO.EXE"));
  ASSERT_TRUE(enter(terminal, {"99", "Handmade", ""}));
  // A plain number is a decimal byte, a comma precedes a literal character, a dollar sign precedes
  // a hexadecimal byte, and a full stop ends the sequence: 27, ",[", ",2" and "$4a" give ESC [ 2
  // J.
  ASSERT_TRUE(
      terminal.press("27\r,[\r,2\r$4a\r.\r"
                     "@\r"
                     "$A9\r.\r"
                     "@\r"));
  ASSERT_TRUE(
      terminal.press("27\r,[\r.\r"
                     ",;\r.\r"
                     ",f\r.\r"
                     "1\r1\r"));
  EXPECT_TRUE(terminal.shows("Currently = NO"));
  ASSERT_TRUE(enter(terminal, {"y", "3", "y", "n"}));
  EXPECT_EQ(station(0).aux_on.view(), "\xA9");

  ASSERT_TRUE(enter(terminal, {"c", "k", "a"}));
  // kEndOfKey closes each definition; the last key is itself two escapes, so four escapes and a
  // carriage return go out for it.
  for (const std::string& key : keys) ASSERT_TRUE(terminal.press(key + kEndOfKey));
  ASSERT_TRUE(enter(terminal, {"y", "q"}));
  pass_key_test(terminal, keys);
  ASSERT_TRUE(enter(terminal, {"w", ",+", ",+", ",+", ",+", ",!", ",=", ",.", "", "y"}));

  // Normal and high, with a jump past the end and a step back from the next attribute.
  ASSERT_TRUE(
      terminal.press("a\r\r"
                     "27\r,[\r,m\r@99\r"
                     "\20.\r"
                     "27\r,[\r,1\r,m\r.\r"));
  ASSERT_TRUE(enter(terminal, {"@", "@", "@", "@", "@", "y", "q", "q"}));
  EXPECT_EQ(station(0).attribute_sequences[0].view(), "\33[m");

  expect_utilities_menu(terminal);
  EXPECT_TRUE(terminal.row_shows(21, "=====F1=Help====="));
  EXPECT_TRUE(terminal.cell(0, 40).bright);
  EXPECT_FALSE(terminal.cell(22, 0).bright);
  // The backspace defined above has to erase the 9, or the menu would not receive 3.
  ASSERT_TRUE(terminal.press("9" + keys[13] + "3\r"));
  EXPECT_TRUE(terminal.shows("Printer!Name")) << terminal.picture();
}

TEST_F(SpecifyStation, ACustomDefinitionCanBeDroppedOrSavedAsAType) {
  define_stations(StationType::xterm);
  const std::string before = site.read("USER/UTCONFIG.DAT");
  Terminal terminal(specify_station());
  ASSERT_TRUE(enter(terminal, {"99", "Dropped", "", ".", "q"}));
  ASSERT_TRUE(enter(terminal, {"99", "Saved", "", "@", "@", "@", "@", "@", "@", "@"}));
  ASSERT_TRUE(enter(terminal, {"@", "x", "@", "9", "y", "s", "8", "7"}));

  const auto type = record<StationRecord>(7, "FILES/UTSCRNDF.DAT");
  EXPECT_EQ(type.name.view(), "Saved");
  EXPECT_EQ(type.clear_screen.view(), "\33[H\33[2J");
  EXPECT_EQ(type.coordinate_encoding, CoordinateEncoding::binary);
  // Byte for byte: neither the dropped nor the saved definition may touch the stations.
  EXPECT_TRUE(site.read("USER/UTCONFIG.DAT") == before);
}

TEST_F(SpecifyStation, EveryShippedAnsiTypeDrawsItsScreensAndKnowsItsKeys) {
  const Keys xterm{kF1, kF2, kF3,   kF4,   kF5,    kF6,        kF7,     kF8,
                   kF9, kUp, kDown, kLeft, kRight, kBackspace, kDelete, "\33\33"};
  Keys pc = xterm;
  pc.back() = kEscape;
  Keys linux_console = xterm;
  for (int key = 0; key < 5; ++key) linux_console[key] = std::string("\33[[") + "ABCDE"[key];
  Keys vt100 = xterm;
  // Index 4 is F5, sent as ESC 5, and so on to index 8, F9, sent as ESC 9.
  for (int key = 4; key < 9; ++key) vt100[key] = kEscape + std::to_string(key + 1);
  vt100[13] = "\b";
  vt100[14] = "\x7F";

  Terminal terminal(specify_station());
  int type = 0;
  for (const Keys& keys : {pc, pc, pc, xterm, linux_console, vt100}) {
    // The trace also counts: the increment here gives the number entered below, 1 to 6 in the
    // order of the list.
    SCOPED_TRACE(++type);
    ASSERT_TRUE(enter(terminal, {std::to_string(type), "n", "c"}));
    pass_key_test(terminal, keys);
    ASSERT_TRUE(enter(terminal, {"q", "q"}));
    expect_utilities_menu(terminal);
    ASSERT_TRUE(enter(terminal, {"2"}));
  }
}

TEST_F(SpecifyStation, TheWyseIsAddressedInBinary) {
  Terminal terminal(specify_station());
  ASSERT_TRUE(enter(terminal, {"7", "n", "c", "k", "t"}));
  // Nine function keys, @ to H, and the seven keys below make the sixteen of the test.
  for (char key = '@'; key <= 'H'; ++key) ASSERT_TRUE(terminal.press(std::string{'\1', key, '\r'}));
  for (const char* key : {"\13", "\n", "\b", "\14", "\x7F", "\33W", "\33\33"})
    ASSERT_TRUE(terminal.press(key));
  // After ESC = come row and column, each plus 32: the asterisk is 42, row 10, and the blank is
  // 32, column 0.
  EXPECT_THAT(terminal.received(), testing::HasSubstr("\33=* \33G0\aAll Keys Passed."));
}

}  // namespace
}  // namespace korvo::test
