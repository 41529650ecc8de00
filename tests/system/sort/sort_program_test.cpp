/*
 * Writes a list of sort jobs to disk, starts the sort program on it and checks the data files
 * afterwards. A job with too little to sort is passed over, while one that fails ends the run with
 * a message and leaves the later jobs undone. Either way the list and the temporary files must be
 * gone.
 */
#include <fstream>

#include "core/layouts/sort_job.h"
#include "support/site.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;

// `first` is counted from zero and `end` is one past the last record, so 1 and 4 sort records 1 to
// 3 and leave record 0 in place.
SortJobRecord job_of(const std::string& file, int32_t first, int32_t end, int16_t key,
                     int16_t offset) {
  return {.file = {file},
          .next_program = {"PUTIL00"},
          .first = first,
          .end = end,
          .record_length = 4,
          .key_length = key,
          .key_offset = offset};
}

class SortProgram : public SiteTest {
 protected:
  /// Runs SORT00 on these jobs, as the company-independent programs hand them over.
  Terminal run(std::initializer_list<SortJobRecord> jobs) {
    std::ofstream list("WORK00.DAT");
    for (const SortJobRecord& job : jobs) list << as_text(bytes_of(job));
    // Closing flushes the jobs to disk; the program launched below reads the file on its own.
    list.close();
    // A test may call this more than once, and the stations need defining just the first time.
    if (!fs::exists(config_file().path())) define_stations();
    return Terminal(launch("UTIL0302.EXE", {"SORT0002.OVR"}));
  }

  static void expect_no_work_files() {
    for (const char* name : {"WORK00.DAT", "SORT000.DAT", "SORT100.DAT", "SORT200.DAT"})
      EXPECT_FALSE(fs::exists(name)) << name;
  }
};

TEST_F(SortProgram, AJobOfLessThanTwoRecordsIsDoneAndTheNextStillRuns) {
  site.write("DATA/ONE.DAT", "dddd");
  site.write("DATA/MANY.DAT", "ddddccccbbbbaaaa");
  // The first job has one record and the second ends before it begins. Neither has anything to
  // sort, and neither may stop the third.
  Terminal terminal(run({job_of("DATA/ONE.DAT", 0, 1, 4, 0), job_of("DATA/ONE.DAT", 1, 0, 4, 0),
                         job_of("DATA/MANY.DAT", 1, 4, 4, 0)}));
  ASSERT_TRUE(terminal.wait_for("Utilities")) << terminal.picture();
  EXPECT_EQ(site.read("DATA/MANY.DAT"), "ddddaaaabbbbcccc");
  expect_no_work_files();
}

TEST_F(SortProgram, AJobThatCannotBeSortedEndsTheRunAndSaysWhy) {
  // Each job breaks differently: a key of 2 bytes at offset 3 reaches byte 5 of a 4-byte record,
  // an end of 9 runs past a file holding records 0 to 2, and the last file does not exist.
  const struct {
    SortJobRecord job;
    const char* line;
  } cases[] = {
      {job_of("DATA/BAD.DAT", 0, 3, 2, 3), "Can't sort 'DATA/BAD.DAT'. Key is outside the record."},
      {job_of("DATA/BAD.DAT", 0, 9, 4, 0), "Read fail. record 3."},
      {job_of("DATA/NONE.DAT", 0, 3, 4, 0), "Can't open 'DATA/NONE.DAT'."},
  };
  for (const auto& [job, line] : cases) {
    SCOPED_TRACE(line);
    site.write("DATA/BAD.DAT", "ccccbbbbaaaa");
    site.write("DATA/LATER.DAT", "bbbbaaaa");
    Terminal terminal(run({job, job_of("DATA/LATER.DAT", 0, 2, 4, 0)}));
    ASSERT_TRUE(terminal.wait_for(line)) << terminal.picture();
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    EXPECT_EQ(site.read("DATA/BAD.DAT"), "ccccbbbbaaaa");
    EXPECT_EQ(site.read("DATA/LATER.DAT"), "bbbbaaaa");
    expect_no_work_files();
  }
}

}  // namespace
}  // namespace korvo::test
