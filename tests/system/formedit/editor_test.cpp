/*
 * Types at the format editor through a Terminal and checks the outcome on the screen rows and in
 * the layout file. The base constructor writes the company's file before the terminal member
 * starts the program; a test that needs another layout overwrites the file before sending the keys
 * that load it. Section edits stay in the editor's memory until a save is confirmed, so the file
 * can be compared with shipped in between.
 */
#include "system/formedit/fixture.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class EditorTest : public FormatEditorTest {
 protected:
  /// From the editor's menu into Section Mode.
  testing::AssertionResult read(const char* program, const char* format, const char* section) {
    return enter(terminal, {"S", "R", "KVAR", "01", program, format, section});
  }

  /// A command of Edit Mode with its entries, then keys for the Place mode that follows it.
  testing::AssertionResult edit(std::initializer_list<std::string> entries,
                                const std::string& keys = "") {
    // A failed entry returns here, so the keys do not reach a prompt they were not meant for. The
    // Tab is sent even when keys is empty, which accepts the cursor where it stands.
    if (auto entered = enter(terminal, entries); !entered) return entered;
    return terminal.press(keys + kTab);
  }

  Terminal terminal{launch_utility(11)};
};

TEST_F(EditorTest, ASectionIsEditedSavedAndReadBack) {
  const Listing others = stored("1.1.");
  ASSERT_TRUE(read("1", "2", "2"));
  EXPECT_TRUE(terminal.row_shows(4, "Telephone List/Customer")) << terminal.picture();
  EXPECT_EQ(terminal.row(6), std::string(30, 'X') + "  " + std::string(14, 'X'));

  ASSERT_TRUE(enter(terminal, {"Q", "E"}));
  ASSERT_TRUE(edit({"W", "33", "4"}));
  ASSERT_TRUE(edit({"I", "T", "Name is "}, "dddddd"));
  ASSERT_TRUE(edit({"D", "2"}, "q"));
  ASSERT_TRUE(edit({"A", "G"}));
  ASSERT_TRUE(edit({"I", "L"}, kDown));
  ASSERT_TRUE(edit({"C"}, "ddd"));
  // C and M take three positions each: edit() sends the first with its Tab, press() the other two.
  ASSERT_TRUE(terminal.press("q" + kTab + "zff" + kTab));
  ASSERT_TRUE(edit({"M"}));
  ASSERT_TRUE(terminal.press("zo" + kTab + "q" + kTab));
  const Listing shown{terminal.row(6), terminal.row(7)};
  // "Game i" fills columns 1 to 6, XXXX 7 to 10 and the blanks 11 to 60, so the long field begins
  // at 61. These are the 2,7 and 2,61 of the saved listing below.
  EXPECT_THAT(shown,
              ElementsAre("Game", "Game iXXXX" + std::string(50, ' ') + std::string(14, 'X')));
  EXPECT_EQ(site.read(kPath), shipped);

  ASSERT_TRUE(enter(terminal, {"Q", "S", "S", "Y"}));
  EXPECT_TRUE(terminal.row_shows(22, kEditorMenu)) << terminal.picture();
  EXPECT_THAT(stored("1.2.2"), ElementsAre("1.2.2 Customer", "1.2.2 1,1 Game", "1.2.2 2,1 Game i",
                                           "1.2.2 2,7 #19:T4", "1.2.2 2,61 #23:T14"));
  EXPECT_EQ(stored("1.1."), others);
  ASSERT_TRUE(read("1", "2", "2"));
  EXPECT_EQ((Listing{terminal.row(6), terminal.row(7)}), shown);
}

TEST_F(EditorTest, RefusalsStayOnTheScreen) {
  ASSERT_TRUE(enter(terminal, {"E"}));
  EXPECT_TRUE(terminal.row_shows(23, "0/62"));
  ASSERT_TRUE(read("1", "1", "9"));
  EXPECT_TRUE(terminal.row_shows(23, "0/52"));
  // The four empty entries keep KVAR, 01, 1 and 1 from the refused read; 2 then replaces section
  // 9.
  ASSERT_TRUE(enter(terminal, {"R", "", "", "", "", "2", "Q", "E", "A"}));
  EXPECT_TRUE(terminal.row_shows(23, "0/87")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kRight + kTab + "W" + kEnter));
  EXPECT_TRUE(terminal.row_shows(23, "0/96"));
  ASSERT_TRUE(terminal.press(kTab + "D" + kEnter + "L" + kEnter));
  EXPECT_TRUE(terminal.row_shows(23, "0/89"));
  ASSERT_TRUE(terminal.press(kUp + "b" + kTab + "C" + kEnter + kTab + kTab));
  EXPECT_TRUE(terminal.row_shows(23, "0/91"));
}

TEST_F(EditorTest, TheWindowScrollsOverAllFourPartsOfTheLayout) {
  ASSERT_TRUE(read("1", "1", "1"));
  ASSERT_TRUE(enter(terminal, {"Q", "E", "P"}));
  for (const char* left : {" 61", "121", "161", "  1"}) {
    ASSERT_TRUE(terminal.press(kCtrlO));
    // The window's first column is written downwards, one digit a row. It moves by 60, 60 and then
    // 40, as column 161 leaves 80 columns up to 240; one more press returns it to 1.
    EXPECT_EQ(terminal.cell(3, 0).text + terminal.cell(4, 0).text + terminal.cell(5, 0).text, left);
    EXPECT_TRUE(terminal.row_shows(3, left));
  }
  ASSERT_TRUE(terminal.press("Uo" + kRight + kRight + ctrl('H') + "pxx"));
  EXPECT_EQ(terminal.cursor(), (Position{17, 0}));
  EXPECT_TRUE(terminal.row_shows(2, " 17"));
}

TEST_F(EditorTest, ZeroListsFormatsAndSections) {
  std::string source;
  // The list has four columns of 13 rows, 52 names, so the 53rd is the first to need a second
  // page.
  for (int format = 1; format <= 53; ++format)
    source += format_to_buffer("format 1 %d Format%d\nsection 3 Body\n", format, format);
  site.write(kPath, compile_layouts(source));
  ASSERT_TRUE(enter(terminal, {"S", "R", "KVAR", "01", "1", ""}));
  EXPECT_EQ(terminal.row(8),
            "    1   Format1             14   Format14            27   Format27            40");
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_EQ(terminal.row(8), "   53   Format53");
  ASSERT_TRUE(enter(terminal, {"", "2", "0"}));
  EXPECT_EQ(terminal.row(8), "    3   Body");
}

TEST_F(EditorTest, FormSizeWritesTheHeadersAtOnce) {
  ASSERT_TRUE(read("1", "1", "1"));
  ASSERT_TRUE(enter(terminal, {"F", "5", "", "0", "241", "132", "3", "Y"}));
  // No section save was asked for, so F itself wrote these values. 0 and 241 were not taken as the
  // width, which ends as 132.
  auto records = layout_records(site.read(kPath));
  const auto format = records[0].body.as<LayoutHeading>();
  EXPECT_THAT((std::vector<int>{records[1].body.as<LayoutHeading>().length, format.length,
                                format.width, format.bottom_margin}),
              ElementsAre(5, 66, 132, 3));

  // The label is 31 columns wide, so 209 is the last offset that fits.
  ASSERT_TRUE(enter(terminal, {"R", "N", "", "", "2", "1", "1"}));
  ASSERT_TRUE(enter(terminal, {"F", "8", "25", "3", "", "", "0", "35", "210", "209", "Y"}));
  records = layout_records(site.read(kPath));
  // Program 2 stands last in the file, so its records are counted from the end: the section
  // heading is sixth from last and the label columns follow it.
  const auto labels = records[records.size() - 5].body.as<LayoutLabelColumns>();
  EXPECT_THAT(std::span(labels.offsets).first(labels.across), ElementsAre(0, 35, 209));
  EXPECT_EQ(records[records.size() - 6].body.as<LayoutHeading>().length, 8);
}

TEST_F(EditorTest, ALabelCountOutOfRangeMustBeReplaced) {
  std::string image = compile_layouts("format 1 1 F labels\nsection 1 S labels=0");
  // Records are 36 bytes long, and the fourth, after the file's first record and the two headings,
  // holds the label columns. Their count is at 3 * 36 + 8 = 116.
  image[3 * 36 + 8] = '\xC8';
  site.write(kPath, image);
  ASSERT_TRUE(read("1", "1", "1"));
  ASSERT_TRUE(enter(terminal, {"F", "", " "}));
  EXPECT_TRUE(terminal.row_shows(23, "0/62")) << terminal.picture();
}

TEST_F(EditorTest, PrintsTheSectionUnderARulerOnEveryPage) {
  site.write(kPath, compile_layouts("format 1 1 F\nsection 1 S length=70\n"
                                    "text 1 1 \"The first line\"\nvariable 60 2 1:J8"));
  ASSERT_TRUE(read("1", "1", "1"));
  ASSERT_TRUE(enter(terminal, {"P", "", "241", "12", "F", "OUT.TXT"}));
  const std::string ruler = "         1 1\r\n1...5....0.2\r\n";
  const std::string printed = site.read("OUT.TXT");
  EXPECT_THAT(printed, StartsWith(ruler + "The first li\r\n"));
  EXPECT_THAT(printed.substr(66 * 14), StartsWith(ruler + " MM/DD/YY   \r\n"));
  EXPECT_TRUE(terminal.row_shows(2, "KVAR"));
  EXPECT_EQ(terminal.row(6), "The first line");
}

TEST_F(EditorTest, ASectionThatDoesNotFitIsNotLoaded) {
  std::string source = "format 1 1 F\nsection 1 S length=60\n";
  for (int line = 1; line <= 60; ++line) source += format_to_buffer("rule %d 1 240 -\n", line);
  site.write(kPath, compile_layouts(source));
  ASSERT_TRUE(read("1", "1", "1"));
  EXPECT_TRUE(terminal.row_shows(23, "0/84"));
  ASSERT_TRUE(enter(terminal, {"S"}));
  // S gets the same 0/62 as E does in RefusalsStayOnTheScreen before a section is read.
  EXPECT_TRUE(terminal.row_shows(23, "0/62"));
}

TEST_F(EditorTest, ADeclinedOrFailedSaveKeepsTheSectionForAnotherTry) {
  ASSERT_TRUE(read("1", "2", "1"));
  ASSERT_TRUE(enter(terminal, {"Q", "E"}));
  ASSERT_TRUE(edit({"A", "Firm"}));
  ASSERT_TRUE(enter(terminal, {"Q", "F", "Y", "N"}));
  EXPECT_TRUE(terminal.row_shows(22, kEditorMenu)) << terminal.picture();
  EXPECT_EQ(terminal.row(6).substr(0, 4), "Firm");

  // A directory of this name keeps the save from creating its work file.
  std::filesystem::create_directory("WORK00.DAT");
  ASSERT_TRUE(enter(terminal, {"Q", "F", "Y", "Y"}));
  EXPECT_TRUE(terminal.shows("WORK00.DAT")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEscape));
  EXPECT_TRUE(terminal.row_shows(23, "Not Saved")) << terminal.picture();
  EXPECT_EQ(site.read(kPath), shipped);

  std::filesystem::remove("WORK00.DAT");
  ASSERT_TRUE(enter(terminal, {"S", "S", "Y"}));
  EXPECT_THAT(stored("1.2.1 1,1"), ElementsAre("1.2.1 1,1 Firm"));
}

TEST_F(EditorTest, TheDebugCodeSwitchesTheTracesAndKeepsTheApplication) {
  ASSERT_TRUE(read("1", "2", "2"));
  ASSERT_TRUE(enter(terminal, {"R", "N", "QZMR"}));
  EXPECT_TRUE(terminal.row_shows(21, "DEBUG Mode"));
  ASSERT_TRUE(enter(terminal, {"", "", "", "", "", "R", "N", "QZMR", "", "", "", "", ""}));
  // MatchesRegex must match the whole file, so each dump holds exactly two blocks. The read after
  // the second QZMR would add lines if the traces were still on.
  const auto two_blocks = testing::MatchesRegex("(ptr:[0-9a-fA-F]{8}: size=0024\n){2}");
  EXPECT_THAT(site.read("malloc.dump"), two_blocks);
  EXPECT_THAT(site.read("free.dump"), two_blocks);
}

}  // namespace
}  // namespace korvo::test
