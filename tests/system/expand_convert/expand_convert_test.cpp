/*
 * Tests utility 10, which expands files to the room their dictionary asks for and converts
 * companies to changed templates, and what utility 12, Reorganize, makes of the files that a
 * broken expand leaves. The fixture changes the dictionary or the templates first; a test then
 * drives the program through a terminal. Two tests repeat the expand under strace from the same
 * saved bytes, with the fault one write or one sync later each time, and expect whole customers
 * after recovery.
 */
#include <csignal>

#include "support/commit_kills.h"
#include "support/customers.h"

namespace korvo::test {
namespace {

class ExpandConvert : public CustomersTest {
 protected:
  // Room for 100 records in file 1 goes with 21 in files 2 and 3, just above the 100 / 5 = 20 that
  // file 3 is later held to.
  static void ask_for_more_room() {
    describe(1, &FileRecord::records_wanted, 100);
    describe(2, &FileRecord::records_wanted, 21);
    describe(3, &FileRecord::records_wanted, 21);
  }

  // The templates change but the installed company does not: it keeps 32-byte records until
  // Convert runs. The text must contain "length=32", or `replace` throws.
  static void lengthen_records() {
    std::string source = kCustomers;
    write_templates("KVAR", source.replace(source.find("length=32"), 9, "length=48"));
  }

  /// The program with its `nth` write to a file failing.
  Launch failing_at(int nth) {
    Launch failing = launch_utility(10);
    // The -P options limit the count to calls on these two files. A plain number fails that one
    // write, and later ones go through.
    failing.prefix = {"strace",
                      "-o",
                      "/dev/null",
                      "-e",
                      "trace=pwrite64",
                      "-e",
                      "inject=pwrite64:error=ENOSPC:when=" + std::to_string(nth),
                      "-P",
                      site.path(kFile),
                      "-P",
                      site.path(kDictionary)};
    return failing;
  }

  void reorganize() {
    Terminal terminal(launch_utility(12));
    ASSERT_TRUE(enter(terminal, {"R", "", "", "Y"}));
  }
};

TEST_F(ExpandConvert, ExpandsTheFilesThatAskForItByTheirOwnNumbers) {
  ask_for_more_room();
  describe(7, &FileRecord::records_wanted, 9);
  Terminal terminal(launch_utility(10));
  ASSERT_TRUE(enter(terminal, {"E", "KVAR", "", "N"}));
  EXPECT_TRUE(terminal.shows("File(s) Not Expanded")) << terminal.picture();
  {
    // With file 7 open here the run must change nothing, not even file 1, which keeps its 60
    // records. The end of the block closes the file for the next run.
    const OpenFile in_use = open_file(kReceivables, 7);
    ASSERT_TRUE(enter(terminal, {"", "E", "KVAR", "", "Y"}));
    EXPECT_TRUE(terminal.shows("KVAR0107.DAT")) << terminal.picture();
    EXPECT_EQ(header().total_records, 60);
  }
  ASSERT_TRUE(enter(terminal, {"", "E", "KVAR", "", "Y"}));
  // Files 1 and 7 make the 2; files 2 and 3 are expanded along with file 1 and not counted.
  EXPECT_TRUE(terminal.shows("( 2 ) File(s) Expanded")) << terminal.picture();
  EXPECT_TRUE(terminal.shows("KVAR0107.DAT  Complete."));
  expect_customers_whole();
  EXPECT_TRUE(is_sound(kReceivables, 7));
  EXPECT_EQ(described(7).records_built, 9);
}

TEST_F(ExpandConvert, ReorganizeRecoversFromAnExpandThatFailsAtAnyWrite) {
  ask_for_more_room();
  // Saved after the request for room, so that each pass starts with the expand still to do.
  const std::string data = site.read(kFile);
  const std::string dictionary = site.read(kDictionary);
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    site.write(kFile, data);
    site.write(kDictionary, dictionary);
    {
      Terminal terminal(failing_at(nth));
      ASSERT_TRUE(enter(terminal, {"E", "KVAR", "", "Y"}));
      // Once `nth` is past the last write, no fault comes and the run completes, which ends the
      // loop. At least 15 writes must have failed by then.
      if (terminal.shows("Complete.")) {
        EXPECT_GT(nth, 15);
        break;
      }
      ASSERT_TRUE(terminal.shows("The disk is full")) << terminal.picture();
      ASSERT_TRUE(terminal.press(kEnter));
    }
    // In this state of the keys the customers must be whole even before Reorganize has run.
    if (key_states() == "NN") expect_customers_whole();
    reorganize();
    expect_customers_whole();
    // The old size and the new one are both right, but file 3 must fit the one found: above 12 for
    // 60 records, above 20 for 100.
    EXPECT_THAT(header().total_records, testing::AnyOf(60, 100));
    EXPECT_GT(described(3).records_built, header().total_records / 5);
  }
}

// A file without keys is one that Reorganize passes over, so only Expand itself can finish it.
TEST_F(ExpandConvert, ExpandRunAgainThenReorganizeMendAnExpandKilledAtAnySync) {
  ask_for_more_room();
  describe(7, &FileRecord::records_wanted, 9);
  const char* const kNotes = "DATA/KVAR0107.DAT";
  std::map<std::string, std::string> before;
  for (const char* name : {kFile, kNotes, kDictionary}) before[name] = site.read(name);
  {
    Launch traced = launch_utility(10);
    traced.prefix = {"strace", "-o", site.path("SYNCS"), "-e", "trace=fsync"};
    Terminal terminal(traced);
    ASSERT_TRUE(enter(terminal, {"E", "KVAR", "", "Y"}));
    ASSERT_TRUE(terminal.shows("( 2 ) File(s) Expanded")) << terminal.picture();
  }
  // strace ends its output with a line about the end of the program, which is not a sync.
  const auto syncs = static_cast<int>(std::ranges::count(site.read("SYNCS"), '\n')) - 1;
  ASSERT_GT(syncs, 12);

  for (int nth = 1; nth <= syncs; ++nth) {
    SCOPED_TRACE("killed at sync " + std::to_string(nth));
    for (const auto& [name, bytes] : before) site.write(name, bytes);
    {
      Launch killed = launch_utility(10);
      killed.prefix = killing_at({"fsync", nth, 0});
      Terminal terminal(killed);
      // Typed in one go without waiting for prompts, since the program dies on the way. The
      // expected status is 128 + 9 = 137.
      terminal.type("E\rKVAR\r\rY\r");
      ASSERT_EQ(terminal.wait_for_exit(), 128 + SIGKILL);
    }
    {
      Terminal terminal(launch_utility(10));
      ASSERT_TRUE(enter(terminal, {"E", "KVAR", "", "Y"}));
      // No number is checked, so it does not matter how many files the killed run had already
      // finished.
      ASSERT_TRUE(terminal.shows("File(s) Expanded")) << terminal.picture();
    }
    reorganize();
    EXPECT_EQ(diagnose_all(kReceivables), "( 4 ) File(s) were Diagnosed. (0 Error(s) )");
    expect_customers_whole();
    EXPECT_EQ(header().total_records, 100);
    EXPECT_EQ(described(3).records_built, 21);
    EXPECT_EQ(described(7).records_built, 9);
  }
}

TEST_F(ExpandConvert, ConvertsOneCompanyOnce) {
  lengthen_records();
  Terminal terminal(launch_utility(10));
  ASSERT_TRUE(enter(terminal, {"C", "KVAR", "01"}));
  EXPECT_TRUE(terminal.shows("including KVAR01FR.DAT and KVAR01DS.DAT")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"N"}));
  EXPECT_EQ(described(1).record_length, 32);
  ASSERT_TRUE(enter(terminal, {"C", "KVAR", "01", "Y"}));
  EXPECT_TRUE(terminal.shows("reorganize the data files"));
  ASSERT_TRUE(terminal.press(kEnter));
  EXPECT_TRUE(terminal.shows("( 1 ) File(s) are Converted")) << terminal.picture();
  EXPECT_TRUE(terminal.shows("KVAR0101.DAT  Done."));
  // The records have the templates' length of 48 by now, so a second convert is refused.
  ASSERT_TRUE(enter(terminal, {"", "C", "KVAR", "01"}));
  EXPECT_TRUE(terminal.shows("Files for this company do not")) << terminal.picture();
  reorganize();
  expect_customers_whole();
}

TEST_F(ExpandConvert, ConvertsAllCompaniesButThoseIncompleteOrRefused) {
  const CompanyId incomplete{"KVAR", "02"};
  const CompanyId guarded{"KVAR", "03"};
  install_customers(incomplete, 1);
  install_customers(guarded, 1);
  std::filesystem::remove("DATA/KVAR0207.DAT");
  // The length of 2 is given because the first byte is zero and would end a C string. The bytes go
  // to 2 * 216 + 2 * 104 = 640 and are 42 with the high byte first, so the 41 typed below is
  // refused.
  patch(2 * 216 + 2 * 104, {"\0\x2A", 2}, "USER/KVAR03DS.DAT");
  lengthen_records();

  Terminal terminal(launch_utility(10));
  ASSERT_TRUE(enter(terminal, {"C", "", "", "", "Y", "41"}));
  EXPECT_TRUE(terminal.shows("Authorization refused")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"", ""}));
  EXPECT_TRUE(terminal.shows("KVAR0101.DAT                    KVAR0207.DAT")) << terminal.picture();
  EXPECT_TRUE(terminal.shows("KVAR01FR.DAT"));
  EXPECT_EQ(described(1).record_length, 48);
  EXPECT_EQ(described(1, incomplete).record_length, 32);
  EXPECT_EQ(described(1, guarded).record_length, 32);
}

}  // namespace
}  // namespace korvo::test
