/*
 * Drives utility 99 through a terminal as a user would, then reads the codes it stored straight
 * from the company's dictionary. The codes are a table of 108 two-byte numbers in one 216-byte
 * record, so the fixture can plant a code before the program starts and look at the table
 * afterwards. Index 104 holds the system manager's code, which the program asks for before it
 * opens the special codes. Two tests run the program under strace to make a read or a write of the
 * dictionary fail.
 */
#include "support/company.h"

namespace korvo::test {
namespace {

using testing::MatchesRegex;

class AccessCodes : public SiteTest {
 protected:
  AccessCodes() { install(kLedger); }

  static void install(const CompanyId& id) {
    install_company(id, "programs 0-13 50\nfile 1 Accounts\n fields 5:T16\n");
  }

  /// The codes that are not 0, by index.
  std::map<int, int> codes(const std::string& application = "KVGL") const {
    const std::string record = site.read("USER/" + application + "01DS.DAT").substr(2 * 216, 216);
    std::map<int, int> set;
    for (int index = 0; index < 108; ++index) {
      // The high byte comes first: 32767 is stored as 7F FF. The cast to Byte keeps a byte of 80
      // or more from turning negative where char is signed.
      if (const int code = Byte(record[2 * index]) << 8 | Byte(record[2 * index + 1]))
        set[index] = code;
    }
    return set;
  }

  Launch with_dictionary_fault(const std::string& fault) {
    Launch program = launch_utility(99);
    program.prefix = {
        "strace", "-o", "/dev/null", "-P", site.path("USER/KVGL01DS.DAT"), "-e", "inject=" + fault};
    return program;
  }

  void store_code(int index, int code) {
    std::string dictionary = site.read("USER/KVGL01DS.DAT");
    // Index 104 lies at 2 * 216 + 2 * 104 = 640. Two bytes replace two, so no later record moves.
    dictionary.replace(2 * 216 + 2 * index, 2, {char(code >> 8), char(code)});
    site.write("USER/KVGL01DS.DAT", dictionary);
  }
};

TEST_F(AccessCodes, ProgramCodesAreSetAndListed) {
  store_code(0, 9);
  store_code(20, 9);  // Not installed.
  Terminal terminal(launch_utility(99));
  ASSERT_TRUE(enter(terminal, {"P", "KVGL", "01", "A", "77", "Y", "2", "32767", "Y"}));
  ASSERT_TRUE(enter(terminal, {"1", "5", "N"}));
  EXPECT_THAT(terminal.row(8), MatchesRegex(" 1 .* 77")) << terminal.picture();
  EXPECT_THAT(terminal.row(9), MatchesRegex(" 2 .*32767"));
  for (const char* top : {"50 .* 77", " 1 .* 77"}) {
    ASSERT_TRUE(enter(terminal, {"R"}));
    EXPECT_THAT(terminal.row(8), MatchesRegex(top));
  }
  // The fourth entry leads to the code, which the last ones are for.
  for (const std::string entry : {"0", "20", "X", "3", "32768", "-1", "OPEN"}) {
    ASSERT_TRUE(enter(terminal, {entry}));
    EXPECT_EQ(terminal.row_shows(23, "0/62"), entry != "3") << entry << terminal.picture();
  }
  ASSERT_TRUE(enter(terminal, {kF7, "Y", "Q"}));

  // Index 20 keeps its 9 because it is no installed program, while the 9 at index 0 must be gone.
  // emplace leaves the 32767 of program 2 as it is.
  std::map<int, int> expected{{2, 32767}, {20, 9}, {50, 77}};
  for (int program = 1; program <= 13; ++program) expected.emplace(program, 77);
  EXPECT_EQ(codes(), expected);
}

TEST_F(AccessCodes, SpecialCodesAreStoredOnlyAfterAYes) {
  install({"KVPS", "01"});
  Terminal terminal(launch_utility(99));
  ASSERT_TRUE(enter(terminal, {"S", "KVPS", "01", "11", "12"}));
  ASSERT_TRUE(terminal.press(kUp + kUp + kUp));
  EXPECT_FALSE(terminal.shows("Purge")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"01", "9", "9", "9", "9", "9", "9", "9", "9", "N"}));
  EXPECT_THAT(terminal.row(17), MatchesRegex(".*Price Change.* 0"));
  EXPECT_THAT(codes("KVPS"), testing::IsEmpty());

  ASSERT_TRUE(enter(terminal, {"1", "2", "3", "", "5", "6", "7", "8", "Y"}));
  // The fields are not in index order: the seventh one, 7, goes to index 104, and the blank fourth
  // one leaves 103 at 0.
  EXPECT_EQ(
      codes("KVPS"),
      (std::map<int, int>{{100, 1}, {101, 2}, {102, 3}, {104, 7}, {105, 5}, {106, 6}, {107, 8}}));
}

TEST_F(AccessCodes, TheSystemManagerCodeIsAskedForOnceItIsSet) {
  Terminal terminal(launch_utility(99));
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", "01", "", "", "", "", "", "", "1", "Y"}));
  ASSERT_TRUE(enter(terminal, {"S", "KVGL"}));
  // 65537 is 65536 + 1, so it would pass as the right code, 1, if it were cut to 16 bits.
  for (const char* wrong : {"", "2", "65537"}) {
    ASSERT_TRUE(enter(terminal, {"01"}));
    EXPECT_EQ(terminal.row(22), "Enter KVGL Company 01's Authorization For System Manager:");
    ASSERT_TRUE(enter(terminal, {wrong}));
    EXPECT_TRUE(terminal.shows("Authorization refused")) << wrong << terminal.picture();
    ASSERT_TRUE(terminal.press(kEnter));
    EXPECT_FALSE(terminal.shows("Purge"));
  }
  ASSERT_TRUE(enter(terminal, {"01"}));
  // The field takes five characters, so 00002 is left of the first seven; the backspace and the 1
  // make it 00001, which equals the stored 1.
  ASSERT_TRUE(terminal.press("0000299" + kBackspace + "1"));
  EXPECT_TRUE(terminal.row(22).ends_with(": XXXXX")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  EXPECT_THAT(terminal.row(16), MatchesRegex(".*System Manager.* 1")) << terminal.picture();
}

TEST_F(AccessCodes, ACodeThatCannotBeReadLetsNobodyIn) {
  store_code(104, 1);
  // Only the check's own read fails, so that the editor could go on if it were let.
  Terminal terminal(with_dictionary_fault("pread64:error=EACCES:when=1"));
  ASSERT_TRUE(enter(terminal, {"S", "KVGL", "01"}));
  EXPECT_TRUE(terminal.shows("KVGL01DS.DAT")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  EXPECT_FALSE(terminal.shows("Purge"));
  EXPECT_EQ(terminal.cursor(), (Position{3, 17}));
}

TEST_F(AccessCodes, AFailedSaveIsShown) {
  Terminal terminal(with_dictionary_fault("pwrite64:error=ENOSPC"));
  ASSERT_TRUE(enter(terminal, {"P", "KVGL", "01", "1", "5", "Y", "Q"}));
  EXPECT_TRUE(terminal.shows("KVGL01DS.DAT")) << terminal.picture();
}

}  // namespace
}  // namespace korvo::test
