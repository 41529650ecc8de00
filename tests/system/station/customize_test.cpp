/*
 * Runs the station utility and edits colours, window characters, keys and terminal types, then
 * compares the screen with the configuration file. A change to the running console is seen on the
 * screen before it is in the file, while one made for all stations is written to the file and seen
 * at the next load. In the file one record precedes the stations, so station 0 begins at
 * kRecordLength. The answers are one long conversation, so a test depends on the order in which
 * the program asks its questions.
 */
#include "station_site.h"

namespace korvo::test {
namespace {

class Customize : public StationSite {
 protected:
  Customize() { define_stations(); }
};

TEST_F(Customize, ChangesForThisConsoleShowAtOnceAndAreSavedOnLeaving) {
  Terminal terminal(specify_station());
  // A byte can be typed as a decimal number or in hexadecimal after a dollar sign. The 205 is
  // 0xCD, the double horizontal line that the help row then shows.
  ASSERT_TRUE(enter(terminal, {"c", "w", "$C9", ",", "q", ".", "@", "205", "", "", "y"}));
  EXPECT_TRUE(terminal.row_shows(21, "═F1=Help═")) << terminal.picture();

  ASSERT_TRUE(enter(terminal, {"c"}));
  EXPECT_EQ(terminal.cell(2, 12).background, Colour::green);  // Number 33.
  // Colours are numbered from 1 while the stored byte counts from 0: 48 becomes 47, or 0x2F, and
  // 65 becomes 64, or 0x40. 257 lies beyond the 256 possible values, and the first colour comes
  // from the 48 after it.
  ASSERT_TRUE(enter(terminal, {"257", "48", "", "", "", "65", "", "", "y"}));
  EXPECT_EQ(terminal.cell(20, 0).background, Colour::green);
  // The screen already shows the new line, but the file must keep the old one until the program is
  // left.
  EXPECT_EQ(station(0).window.horizontal_line, '\xC4');

  ASSERT_TRUE(enter(terminal, {"q"}));
  EXPECT_EQ(site.read("USER/UTCONFIG.DAT").substr(kRecordLength + 700, 7),
            std::string("_\xB3\xCD\xC9\xBF\xD9\0", 7));
  EXPECT_EQ(station(0).attribute_sequences[0].view(), "\x2F");
  EXPECT_EQ(station(0).attribute_sequences[5].view(), "\x40");
  EXPECT_EQ(station(1).attribute_sequences[0].view(), "\x17");
}

TEST_F(Customize, ChangesForAllWaitForTheNextLoadAndOnlyKeysCarryTheWholeDefinition) {
  Terminal terminal(specify_station());
  ASSERT_TRUE(enter(terminal, {"c", "s", "32", "31", "t", "8", "2", "s", "a"}));
  EXPECT_EQ(terminal.find("PC Monochrome       │"), (Position{19, 29})) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"w", "", "", "", "", "", "205", "", "", "y"}));
  ASSERT_TRUE(enter(terminal, {"c", "", "", "79", "", "", "", "", "y"}));
  // The running console still draws the single line, although the new one has been entered for all
  // stations.
  EXPECT_TRUE(terminal.row_shows(21, "─F1=Help─"));
  ASSERT_TRUE(enter(terminal, {"q"}));
  EXPECT_EQ(station(31).name.view(), "PC Monochrome");
  EXPECT_EQ(station(31).window.horizontal_line, '\xCD');
  EXPECT_EQ(station(31).attribute_sequences[2].view(), "\x4E");

  ASSERT_TRUE(enter(terminal, {"c", "s", "a", "k", "2", kF3 + "\33\33", "y", "q", "q", "q"}));
  EXPECT_TRUE(terminal.row_shows(21, "═F1=Help═"));
  // Station 31 was a PC Monochrome before. Setting a key for all stations replaced its whole
  // definition with the console's, name included, whereas the window and colour changes above left
  // the name alone.
  EXPECT_EQ(station(31).name.view(), "PC Colour");
  EXPECT_EQ(station(31).key_sequences.function[1].view(), "\x80\x3D");
}

TEST_F(Customize, WhatIsNotConfirmedChangesNothing) {
  const std::string before = site.read("USER/UTCONFIG.DAT");
  Terminal terminal(specify_station());
  // The two ESC bytes end the key sequence and are not counted, so x, y and z give a length of 3.
  ASSERT_TRUE(enter(terminal, {"c", "k", "a", "xyz\33\33"}));
  EXPECT_TRUE(terminal.row_shows(13, "( 3)"));
  ASSERT_TRUE(terminal.press(kTab));
  EXPECT_TRUE(terminal.row_shows(13, "( 2) │")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"1", "z\33\33", "n", "2", "", "y", "t"}));
  ASSERT_TRUE(terminal.press(kF2));
  EXPECT_TRUE(terminal.row_shows(13, "Not OK"));
  ASSERT_TRUE(terminal.press("q" + kUp));
  ASSERT_TRUE(terminal.press("w\r,x\r" + kUp + kUp + "c\r99\r" + kUp + kUp + "q\r"));
  EXPECT_TRUE(terminal.shows("Currently Set Up As PC Colour"));
  // Comparing inside EXPECT_TRUE keeps a failure from printing the entire binary file.
  EXPECT_TRUE(site.read("USER/UTCONFIG.DAT") == before);
}

TEST_F(Customize, TypedAttributesJumpWithinASequenceAndOnToTheNext) {
  define_stations(StationType::xterm);
  StationRecord typed = station(0);
  typed.display_kind = DisplayKind::none;
  site.write("USER/UTCONFIG.DAT",
             site.read("USER/UTCONFIG.DAT")
                 .replace(kRecordLength, kRecordLength, as_text(bytes_of(typed))));
  const auto editing = [](std::string_view caption) {
    return "Specifying Attributes For " + std::string(caption);
  };

  Terminal terminal(specify_station());
  // 49 is the character code of the digit 1, as found in the first expected sequence.
  ASSERT_TRUE(enter(terminal, {"c", "a", "", "@1", "49"}));
  EXPECT_TRUE(terminal.shows(editing("Low Intensity (Text)"))) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {";20"}));
  EXPECT_TRUE(terminal.shows(editing("High Intensity (Data)"))) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"@"}));
  EXPECT_TRUE(terminal.shows(editing("Error Messages"))) << terminal.picture();
  // The dot cuts the sequence off at the current byte, here the first, which leaves the error
  // attribute empty. The @ answers pass over the others unchanged.
  ASSERT_TRUE(enter(terminal, {".", "@", "@", "@", "@", "y", "q"}));
  EXPECT_EQ(station(0).attribute_sequences[0].view(), "\33[1m");
  EXPECT_EQ(station(0).attribute_sequences[1].view(), "\33[0;1m");
  EXPECT_EQ(station(0).attribute_sequences[2].view(), "");
  EXPECT_EQ(station(0).attribute_sequences[3].view(), "\33[36m");
}

TEST_F(Customize, TheScreenWriterFollowsTheType) {
  Terminal terminal(specify_station());
  ASSERT_TRUE(enter(terminal, {"c", "t", "4"}));
  EXPECT_TRUE(terminal.row_shows(4, "  0|xterm               | 16|PC Colour"))
      << terminal.picture();
  EXPECT_TRUE(terminal.row_shows(22, "Windows,Attribs.:"));
  ASSERT_TRUE(enter(terminal, {"a"}));
  // 145 stands for the byte 144, or 0x90, whose lower background bits are 1. In the ANSI numbering
  // that is red.
  EXPECT_EQ(terminal.cell(2, 47).background, Colour::red);  // Number 145.
  ASSERT_TRUE(terminal.press(kUp + "t\r1\r"));
  EXPECT_TRUE(terminal.row_shows(4, "  0│PC Colour           │ 16│")) << terminal.picture();
  EXPECT_TRUE(terminal.row_shows(22, "Windows,Colors:"));
}

TEST_F(Customize, AFailedSaveIsReported) {
  Launch limited = specify_station();
  // The file is longer than ten records, since the printers alone begin at record 33, so a save
  // that reaches past the limit fails.
  limited.file_size_limit = 10 * kRecordLength;
  Terminal terminal(limited);
  ASSERT_TRUE(enter(terminal, {"c", "q"}));
  EXPECT_TRUE(terminal.shows("FIO ERROR #4 while accessing file UTCONFIG.DAT"))
      << terminal.picture();
  terminal.type(kEnter);
  EXPECT_EQ(terminal.wait_for_exit(), 255);
}

TEST_F(Customize, EveryFieldHasHelp) {
  Terminal terminal(specify_station());
  ASSERT_TRUE(enter(terminal, {"c"}));
  const std::pair<std::string, std::string> topics[] = {{"", "Nothing is saved until"},
                                                        {"s\r", "station to work with"},
                                                        {"t\r", "next page of types"},
                                                        {"k\r", "ESC four times"},
                                                        {"w\r", "Enter one byte"}};
  for (const auto& [keys, text] : topics) {
    ASSERT_TRUE(terminal.press(keys + kF1));
    EXPECT_TRUE(terminal.shows(text)) << terminal.picture();
    ASSERT_TRUE(terminal.press(kEscape));
    // Escape closes the help and the step up returns to the menu, so each topic starts from the
    // same place.
    ASSERT_TRUE(terminal.press(kUp));
  }
}

}  // namespace
}  // namespace korvo::test
