/*
 * Drives the relink utility through a terminal against companies installed on disk, then reads the
 * customer record back to see which invoice and address it now points to. Before a run both links
 * are zero, so a nonzero link shows that a job has finished. Later tests plant a job list by hand,
 * as an interrupted run would leave it, and check how the next start resumes, reports or drops it.
 * Paths without a site prefix are relative to the site directory.
 */
#include "core/layouts/relink.h"

#include <fstream>

#include "support/company.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;

const std::string kList = "UTIL00WK.LST";
const std::string kSelectLine = "Select- Quit,Relink:";

/// One customer with an invoice and a ship-to address, neither linked: the first and the last job.
class RelinkProgram : public SiteTest {
 protected:
  RelinkProgram() { install_customer(kReceivables); }

  static void install_customer(const CompanyId& id) {
    install_company(id);
    add_record(open_file(id, 1), {{18, "C1"}});
    // Record 1 gets day 9 and record 2 day 8, so record order and date order differ. A relinked
    // customer must therefore point to invoice 2; a result of 1 would mean that the sort had no
    // effect.
    for (const int32_t day : {9, 8}) add_record(open_file(id, 6), {{69, 1}, {73, day}});
    add_record(open_file(id, 15), {{69, 1}});
  }

  static int32_t customer(int field, const CompanyId& id = kReceivables) {
    return std::get<int32_t>(read_records(id, 1).at(1).at(field));
  }
  static int32_t first_invoice(const CompanyId& id = kReceivables) { return customer(52, id); }
  static int32_t first_address(const CompanyId& id = kReceivables) { return customer(54, id); }

  /// Returns what it wrote.
  static std::string leave_list(const std::string& work_file = "DATA/UTIL00WK.DAT") {
    // The list starts with a finished job, so resuming has to pass over it and go on with files 6
    // and 15. The returned bytes let a test compare the file on disk with what was planted.
    const RelinkJob jobs[] = {{{"KVAR"}, {"01"}, RelinkJob::kDone, {work_file}},
                              {{"KVAR"}, {"01"}, 6, {work_file}},
                              {{"KVAR"}, {"01"}, 15, {work_file}},
                              {{"END "}}};
    const std::string list(as_text(bytes_of(jobs)));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // list before any program is launched.
    std::ofstream(kList) << list;
    return list;
  }

  static void expect_no_work_files() {
    // SORT100.DAT is not in this list, because one test puts a directory of that name in the way.
    for (const char* name : {"UTIL00WK.LST", "DATA/UTIL00WK.DAT", "WORK00.DAT", "SORT000.DAT"})
      EXPECT_FALSE(fs::exists(name)) << name;
  }
};

TEST_F(RelinkProgram, RunsEveryJobThroughTheSortAndComesBack) {
  // A dictionary of the utilities themselves must not lead the job file astray.
  fs::copy_file("USER/KVAR01FR.DAT", "USER/UTIL00FR.DAT");
  install_company(kLedger);
  const CompanyId branch{"KVAR", "02"};
  install_customer(branch);
  Terminal terminal(launch_utility(14));
  ASSERT_TRUE(enter(terminal, {"R", "", "", "Y"}));
  EXPECT_TRUE(terminal.shows(kSelectLine)) << terminal.picture();
  for (const CompanyId& id : {kReceivables, branch}) {
    EXPECT_EQ(first_invoice(id), 2) << id.company;
    EXPECT_EQ(first_address(id), 1) << id.company;
  }
  expect_no_work_files();
}

TEST_F(RelinkProgram, ChecksEachEntryAndRelinksOneFile) {
  install_company({"KVAR", "03"});
  fs::remove("USER/KVAR03DS.DAT");
  // The link exists but its target does not, which must give a different message from company 02,
  // where there is no dictionary at all. The real file has to be removed first, since a link can't
  // be created over an existing name.
  fs::create_symlink(site.path("GONE/KVAR03DS.DAT"), "USER/KVAR03DS.DAT");
  Terminal terminal(launch_utility(14));
  const auto answers = [&](const std::string& keys, std::string_view text) {
    EXPECT_TRUE(terminal.press(keys));
    EXPECT_TRUE(terminal.shows(text)) << terminal.picture();
  };
  answers(kF1, "RELINK FILES");
  answers(kEscape, kSelectLine);
  answers("R\rKVFA\r", "no files to relink");
  answers("KVAR\r02\r", "KVAR02DS.DAT");
  EXPECT_TRUE(terminal.shows("That company is not installed")) << terminal.picture();
  answers(kEscape, "Company Number");
  answers("03\r", "The company's dictionary is on a disk that is not there.");
  EXPECT_TRUE(terminal.shows("KVAR03DS.DAT")) << terminal.picture();
  answers(kEscape, "Company Number");
  answers("01\r", " 6-Open Invoices");
  EXPECT_TRUE(terminal.shows("    Salespeople                    ( 9)"));
  answers("1\r", "That is a master file");
  answers("2\r", "Invalid entry");
  // File 15 alone is chosen, so the address gets linked while the invoice link stays 0.
  answers("15\rY\r", kSelectLine);
  EXPECT_EQ(first_invoice(), 0);
  EXPECT_EQ(first_address(), 1);
}

TEST_F(RelinkProgram, PausesBetweenJobs) {
  Terminal terminal(launch_utility(14));
  // The S is typed ahead and takes effect between the two jobs. Aborting there keeps the finished
  // invoice links and leaves the address link at 0.
  ASSERT_TRUE(terminal.press("R\r\r\rY\rS"));
  ASSERT_TRUE(terminal.shows("Select- Continue,Abort:")) << terminal.picture();
  ASSERT_TRUE(terminal.press("A"));
  EXPECT_TRUE(terminal.shows(kSelectLine));
  EXPECT_EQ(first_invoice(), 2);
  EXPECT_EQ(first_address(), 0);
  expect_no_work_files();

  ASSERT_TRUE(terminal.press("R\r\r\rY\rSC"));
  EXPECT_EQ(first_address(), 1);
}

TEST_F(RelinkProgram, BuildsTheJobOfAnInterruptedRunAgain) {
  leave_list();
  // The length is given because the text begins with a zero byte; without it the string would be
  // empty. These eight bytes are a leftover that the resumed run must replace before it can link
  // anything.
  std::ofstream("DATA/UTIL00WK.DAT") << std::string("\0\0\0\0\0\0\xFF\xFE", 8);
  Terminal terminal(launch_utility(14));
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(terminal.shows(kSelectLine)) << terminal.picture();
  EXPECT_EQ(first_invoice(), 2);
  EXPECT_EQ(first_address(), 1);
  expect_no_work_files();
}

TEST_F(RelinkProgram, AJobWhoseSortKeepsFailingCanBeGivenUp) {
  const std::string list = leave_list();
  // A directory under the temporary file's name makes its creation fail at each attempt, so the
  // first run exits in the middle of job 6 and the second finds that job already begun.
  fs::create_directory("SORT100.DAT");
  {
    Terminal terminal(launch_utility(14));
    terminal.wait_for_exit();
    EXPECT_TRUE(terminal.shows("Can't create temp file (SORT100.DAT).")) << terminal.picture();
  }
  // The jobs keep their layout; the job begun again is noted by a copy behind the end record.
  const RelinkJob begun_again{{"KVAR"}, {"01"}, 6, {"DATA/UTIL00WK.DAT"}};
  EXPECT_EQ(site.read(kList), list + std::string(as_text(bytes_of(begun_again))));
  Terminal terminal(launch_utility(14));
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(terminal.shows("Relinking KVAR0106.DAT did not finish.")) << terminal.picture();
  ASSERT_TRUE(terminal.press("A"));
  EXPECT_TRUE(terminal.shows(kSelectLine));
  expect_no_work_files();
}

TEST_F(RelinkProgram, AListIsDroppedWhenItsFilesDoNotOpenOrItNamesAnotherFile) {
  // The file stays open through both cases. In the first it is the file that gets blamed; in the
  // second the list is blamed although file 6 is still held.
  const OpenFile other_station = open_file(kReceivables, 6);
  const std::pair<std::string, std::string> cases[] = {{"DATA/UTIL00WK.DAT", "KVAR0106.DAT"},
                                                       {"DATA/KVAR0115.DAT", kList}};
  for (const auto& [work_file, blamed] : cases) {
    leave_list(work_file);
    Terminal terminal(launch_utility(14));
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows(blamed)) << terminal.picture();
    ASSERT_TRUE(terminal.press(kEscape));
    EXPECT_TRUE(terminal.shows(kSelectLine));
    // The second list names a real data file as its work file. Dropping the list must not delete
    // or damage that file.
    EXPECT_TRUE(is_sound(kReceivables, 15));
    expect_no_work_files();
  }
}

}  // namespace
}  // namespace korvo::test
