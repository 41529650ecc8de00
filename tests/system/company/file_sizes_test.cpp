/*
 * Checks the sizes that utility 5 works out from the answers to a company's questions, the reports
 * it prints, and the disk space that utility 6 shows for them. An answer sets how many records its
 * file should have; a fixed line is not typed but is the number above it times the answer it
 * names. The new sizes are stored as wanted, apart from the number of records that a file was
 * built with.
 */
#include "installation.h"

namespace korvo::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

class FileSizesTest : public InstallationTest {
 protected:
  FileSizesTest() {
    std::string source = masters({1, 2, 5}) +
                         "number a First answer=100 minimum=10 sizes=1\n"
                         "yesno b Optional answer=Y minimum=1 sum=a sizes=2\n";
    // 71 notes bring the list to 75 questions, too many for one page of the screen or of the
    // report.
    for (int line = 2; line < 73; ++line) source += "note Filler\n";
    install_company(kLedger, source +
                                 "number c Factor answer=2\n"
                                 "number d Product fixed times=a sizes=5\n");
  }

  std::vector<std::string> report_lines() const {
    std::vector<std::string> lines;
    std::istringstream text(site.read("REPORT.TXT"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(FileSizesTest, AnswersAreCheckedAndSizeTheFiles) {
  Terminal terminal(launch_utility(5));
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", ""}));
  for (const char* refused : {"-500", "9", "X", "9999999999"}) {
    ASSERT_TRUE(enter(terminal, {refused}));
    EXPECT_TRUE(terminal.row_shows(23, "/62R")) << refused;
  }
  // 70000 is accepted as the first answer, but as the factor it would make file 5 want 70000 *
  // 70000 = 4900000000 records, more than 32 bits hold.
  ASSERT_TRUE(enter(terminal, {"70000", "Y", "70000"}));
  EXPECT_TRUE(terminal.row_shows(23, "/61R")) << terminal.picture();
  EXPECT_EQ(terminal.cursor(), (Position{19, 70}));

  ASSERT_TRUE(terminal.press(kUp));
  EXPECT_EQ(terminal.cursor(), (Position{7, 70}));
  ASSERT_TRUE(enter(terminal, {"N", "3"}));
  EXPECT_TRUE(terminal.row_shows(23, "/302R")) << terminal.picture();
  // /302R is a question and not a refusal: N goes back to the yes-or-no line with the answers
  // kept, and Y goes on to the last question.
  ASSERT_TRUE(enter(terminal, {"N"}));
  EXPECT_EQ(terminal.cursor(), (Position{7, 70}));
  ASSERT_TRUE(enter(terminal, {"", "", "Y", "Y"}));

  EXPECT_EQ(file_record(1).records_wanted, 70000);
  // The answer N asks for no records, and minimum=1 lifts that to 1.
  EXPECT_EQ(file_record(2).records_wanted, 1);
  EXPECT_EQ(file_record(5).records_wanted, 210000);
  EXPECT_EQ(file_record(5).records_built, 200);
  EXPECT_EQ(ds_record<SizeQuestionRecord>(3).answer, 70000);
  // The questions start at record 3, so the 75 of them end at 77 and the end mark is at 78.
  EXPECT_TRUE(ds_record<SizeQuestionRecord>(78).is_last());
}

TEST_F(FileSizesTest, BackingOutOrSayingNoWritesNothing) {
  const std::string before = site.read("USER/KVGL01DS.DAT");
  Terminal terminal(launch_utility(5));
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", "", "500"}));
  ASSERT_TRUE(terminal.press(kUp + kUp));
  EXPECT_EQ(terminal.cursor(), (Position{3, 17}));
  ASSERT_TRUE(enter(terminal, {"", "500", "", "", "N"}));
  EXPECT_EQ(terminal.cursor(), (Position{3, 17}));
  EXPECT_TRUE(site.read("USER/KVGL01DS.DAT") == before);
  EXPECT_EQ(file_record(1).records_wanted, 100);
}

TEST_F(FileSizesTest, TheReportStartsANewPageAfterSixtyLines) {
  Terminal terminal(launch_utility(5));
  ASSERT_TRUE(enter(terminal, {"P", "F", "KVGL", "", "F", "REPORT.TXT"}));
  const auto lines = report_lines();
  ASSERT_EQ(lines.size(), 2 * 66U) << terminal.picture();
  EXPECT_EQ(lines[0], std::string(25, ' ') + "Corvane Accounting System File Sizes" +
                          std::string(11, ' ') + "Page   1\r");
  EXPECT_THAT(lines[1], HasSubstr("01-Acme Ltd"));
  EXPECT_THAT(lines[59], StartsWith("Filler"));
  EXPECT_THAT(lines[60], StartsWith("      "));
  EXPECT_THAT(lines[66], HasSubstr("Page   2"));
  // Four heading lines and 56 questions fill the first 60 lines of page 1. That leaves 19 for page
  // 2, where Product, the last, is at 4 + 18. Its 200 is 2 * 100.
  EXPECT_THAT(lines[66 + 4 + 18], testing::MatchesRegex("Product +: +200\r"));
}

TEST_F(FileSizesTest, MessagesAreListedByRangeAndAFailedReportSaysSo) {
  Launch launch = launch_utility(5);
  // A report of one message fits under this limit and the list of all of them does not, which
  // serves as a full disk.
  launch.file_size_limit = 2000;
  Terminal terminal(launch);
  ASSERT_TRUE(enter(terminal, {"P", "E", "999"}));
  EXPECT_TRUE(terminal.row_shows(23, "/62R"));
  ASSERT_TRUE(enter(terminal, {"2", "2", "Y", "F", "REPORT.TXT"}));
  const auto lines = report_lines();
  ASSERT_EQ(lines.size(), 66U) << terminal.picture();
  EXPECT_EQ(lines[6], "    2 Recvrble  The file exists already.\r");
  EXPECT_THAT(lines[8], StartsWith("                Choose another name"));

  ASSERT_TRUE(enter(terminal, {"E", "", "", "Y", "F", "LONG.TXT"}));
  EXPECT_SHOWS(terminal, "The disk is full");
}

TEST_F(InstallationTest, AFixedLineShowsItsNewAnswerAsSoonAsItIsPassed) {
  install_company(kLedger, masters({1, 2}) +
                               "number a Accounts answer=50 sizes=1\n"
                               "number b Months answer=12\n"
                               "number c Entries fixed times=a sizes=2\n");
  Terminal terminal(launch_utility(5));
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", "", "80", ""}));
  ASSERT_TRUE(terminal.row_shows(22, "ARE YOU SURE")) << terminal.picture();
  // 12 * 80 = 960 must be on the screen before the last question is answered.
  EXPECT_THAT(terminal.row(8), testing::EndsWith("│       960")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"Y"}));
  EXPECT_EQ(file_record(2).records_wanted, 960);
}

TEST_F(InstallationTest, DiskSpaceShowsMastersByTheirNumbersAndCountsKeyFilesInTheTotals) {
  install_company(kLedger, masters({1, 2}) + "  key 3 primary 5\n" + masters({5, 7, 9}) +
                               "number a First answer=10 sizes=1\n");
  add_record(open_file(kLedger, 5), {{5, "One"}});
  Terminal terminal(launch_utility(5));
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", "", "110", "Y", "P6", "V", "KVGL", ""}));
  EXPECT_EQ(terminal.row(8), "  1 │Master1                       │        12    │           240│");
  // A record takes 20 bytes here, and a file has two more than its answer: 112 * 20 = 2240, of
  // which the 100 added records are 2000. In the totals below, 5 * 240 for the masters and 5 * 286
  // for the nodes make the old 2630.
  EXPECT_EQ(terminal.row(9),
            "    │         0             10     │       112    │          2240│          2000");
  EXPECT_TRUE(terminal.row_shows(15, "│         1              9     │")) << terminal.picture();
  EXPECT_TRUE(terminal.row_shows(18, "│                              │        12"));
  // Five masters, and five nodes of 286 bytes.
  EXPECT_EQ(terminal.row(20),
            "Total Disk Space       Old 2630           New 4630           Diff 2000");
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_TRUE(terminal.row_shows(8, "Master9"));
  EXPECT_LACKS(terminal, "Master2");
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_TRUE(terminal.row_shows(8, "Master1"));

  // With the data file gone, the next display must name it, and Enter then goes back to the menu.
  std::filesystem::remove("DATA/KVGL0105.DAT");
  ASSERT_TRUE(enter(terminal, {"N", ""}));
  EXPECT_SHOWS(terminal, "KVGL0105.DAT");
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_SHOWS(terminal, "UTIL00");
}

}  // namespace
}  // namespace korvo::test
