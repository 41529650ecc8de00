/*
 * Sorts small files of fixed-length records and checks their bytes afterwards. The fixture's
 * sort() calls run_sort_job directly with fresh scratch files and a work area whose size the test
 * picks, since that size decides how many runs and merges a job takes. The last two tests turn to
 * the hand-off: prepare() writes the jobs to a work file, start() leaves for the sort program, and
 * sort_program_main() picks them up from there.
 */
#include <fstream>
#include <random>

#include "core/process/leaving.h"
#include "engines/sort/hand_off.h"
#include "engines/sort/sort_program.h"
#include "engines/sort/sorter.h"
#include "support/company.h"

namespace korvo::test {
namespace {

using namespace std::string_literals;
using Records = std::vector<std::string>;

const std::string kFile = "DATA/SORTED.DAT";

std::string joined(const Records& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record;
  return bytes;
}

// The fixed seed gives the same bytes in each call, so a failure can be repeated. Zeros and line
// feeds may be among them.
Records random_records(size_t count, size_t length) {
  std::mt19937 random(7);
  Records records(count, std::string(length, '\0'));
  for (std::string& record : records)
    for (char& byte : record) byte = static_cast<char>(random());
  return records;
}

SortJobRecord job_of(int32_t first, int32_t end, int16_t length, int16_t key, int16_t offset) {
  return {.file = {kFile},
          .first = first,
          .end = end,
          .record_length = length,
          .key_length = key,
          .key_offset = offset};
}

class Sort : public SiteTest {
 protected:
  static void write(const Records& records) { std::ofstream(kFile) << joined(records); }

  static std::string contents(const std::string& name = kFile) {
    std::ifstream file(name);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  // Counts the progress reports of the merging phase, from zero for each job. Scratch files and
  // area last only for the call, so nothing of one job reaches the next.
  SortOutcome sort(const SortJobRecord& job, size_t area_size = kSortAreaSize) {
    SortScratch scratch;
    for (int number = 0; number < 3; ++number)
      EXPECT_OK(scratch[number].create(sort_scratch_file(number)));
    std::vector<Byte> area(area_size);
    merges = 0;
    return run_sort_job(job, area, scratch, [&](const SortProgress& progress) {
      merges += progress.phase == SortPhase::merging;
    });
  }

  int merges = 0;
};

TEST_F(Sort, OrdersTheRangeAndNothingElse) {
  const struct {
    int count;
    int16_t length, key, offset;
    size_t area;
    int merges;
  } cases[] = {
      {1023, 36, 36, 0, kSortAreaSize, 1},  // Exactly one run.
      {1024, 36, 36, 0, kSortAreaSize, 1},  // A last run of one record.
      {700, 37, 37, 0, kSmallSortAreaSize, 1}, {500, 36, 36, 0, 600, 5},  // Two levels.
      {2, 30, 7, 23, kSortAreaSize, 1},        {300, 30, 7, 23, 600, 1}, {2001, 30, 7, 5, 600, 4},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.count);
    // Three records before the range, two behind it and a four-byte piece shorter than a record
    // must stay as they are. For a count of 2, records 3 and 4 are sorted, as the end is
    // exclusive.
    Records records = random_records(each.count + 5, each.length);
    records.push_back("tail");
    write(records);
    ASSERT_TRUE(
        sort(job_of(3, 3 + each.count, each.length, each.key, each.offset), each.area).ok());

    std::ranges::sort(
        std::span(records).subspan(3, each.count), {},
        [&](const std::string& record) { return record.substr(each.offset, each.key); });
    EXPECT_TRUE(contents() == joined(records));
    EXPECT_EQ(merges, each.merges);
  }
}

TEST_F(Sort, EqualKeysKeepTheOrderOfTheirRuns) {
  // The area holds runs of eight and merges two at a time.
  Records records;
  // The key is the first byte, k in every record, and the digit shows the run that a record came
  // from. Four runs merged two at a time take two levels, and the file must come out of both as it
  // went in.
  for (const char* run : {"k3", "k1", "k2", "k0"}) records.insert(records.end(), 8, run);
  write(records);
  ASSERT_TRUE(sort(job_of(0, 32, 2, 1, 0), 68).ok());
  EXPECT_EQ(contents(), joined(records));
}

TEST_F(Sort, TypedKeysCompareByValueAndDirection) {
  // The first field ascends through -2, 1 and 256, high byte first. The doubles are stored low
  // byte first and descend, 0.5 before -2. In the last field, also descending, 0x80 comes before
  // 'a' (0x61), so text compares as unsigned bytes.
  const std::string minus_two = "\0\0\0\0\0\0\0\xC0"s, half = "\0\0\0\0\0\0\xE0\x3F"s;
  const Records sorted = {
      "\xFF\xFE"s + half + "\0\0\0\0"s + "a",    "\0\1"s + half + "\xFF\xFF\xFF\xFF"s + "a",
      "\0\1"s + half + "\0\0\1\0"s + "\x80",     "\0\1"s + half + "\0\0\1\0"s + "a",
      "\0\1"s + minus_two + "\x80\0\0\0"s + "a", "\1\0"s + half + "\0\0\0\0"s + "a",
  };
  write({sorted.rbegin(), sorted.rend()});
  SortJobRecord job = job_of(0, 6, 15, 15, -1);
  job.field_types = "IDLT";
  job.directions = "ADAD";
  job.field_lengths = {2, 8, 4, 1};
  ASSERT_TRUE(sort(job).ok());
  EXPECT_EQ(contents(), joined(sorted));

  // The fields now take 2 + 8 + 4 + 2 = 16 bytes, one more than the record has.
  job.field_lengths[3] = 2;
  EXPECT_EQ(sort(job).failure, SortFailure::key_outside_record);
}

TEST_F(Sort, AJobThatCannotBeSortedChangesNothing) {
  const Records records = random_records(100, 36);
  write(records);
  EXPECT_EQ(sort(job_of(0, 100, 36, 8, 29)).failure, SortFailure::key_outside_record);
  EXPECT_EQ(sort(job_of(0, 100, 36, 36, 0), 90).failure, SortFailure::key_too_long);
  EXPECT_EQ(sort(job_of(0, 100, 36, 36, 0), 200).failure, SortFailure::too_many_runs);
  const SortOutcome past_the_end = sort(job_of(0, 101, 36, 36, 0));
  EXPECT_EQ(past_the_end.failure, SortFailure::record_read);
  EXPECT_EQ(past_the_end.record, 100);
  {
    const FileSizeLimit full_disk(2000);
    EXPECT_EQ(sort(job_of(0, 100, 36, 4, 0)).result, Result::disk_full);
  }
  EXPECT_TRUE(contents() == joined(records));
  EXPECT_FALSE(std::filesystem::exists("DATA/SORTED.NEW"));
}

TEST_F(Sort, TheProgramFindsTheJobsInTheWorkFolderRunsThemAllAndGoesOn) {
  install_company(kLedger);
  write({"d", "c", "b", "a"});
  SortJobRecord jobs[] = {job_of(0, 1, 1, 1, 0), job_of(1, 4, 1, 1, 0)};
  jobs[0].next_program = "PUTIL11";
  PendingSort pending;
  ASSERT_OK(pending.prepare(kLedger, jobs));
  // The second job's numbers, 140 bytes into its record of 198 and low byte first: first 1, end 4,
  // record length 1, key length 1, key offset 0.
  EXPECT_EQ(contents("DATA/WORK00.DAT").substr(198 + 140, 14), "\1\0\0\0\4\0\0\0\1\0\1\0\0\0"s);

  // Leaving a program is an exception here, so the test goes on in the same process and can call
  // the sort program's entry itself.
  EXPECT_THROW(pending.start(), ProgramLeft);
  EXPECT_EQ(common().program_name_buffer, "SORT0002.OVR");
  EXPECT_THROW(sort_program_main(), ProgramLeft);
  EXPECT_EQ(common().program_name_buffer, "UTIL1102.OVR");
  EXPECT_EQ(contents(), "dabc");
  EXPECT_FALSE(std::filesystem::exists("DATA/WORK00.DAT"));
  EXPECT_FALSE(std::filesystem::exists("DATA/SORT000.DAT"));
}

TEST_F(Sort, AHandOffThatFailsOrIsDroppedLeavesNoJob) {
  // Each PendingSort below is a temporary that ends with its statement, without a start(). The two
  // refusals show one message each and the successful prepare() none, which makes two.
  const WholeRecordSort fits{kFile, "PUTIL11", 1, 9, 36};
  EXPECT_OK(PendingSort().prepare(kLedger, fits));
  EXPECT_EQ(PendingSort().prepare(kLedger, {std::string(70, 'F'), "PUTIL11", 1, 9, 36}),
            Result::bad_path);
  {
    const FileSizeLimit full_disk(100);
    EXPECT_EQ(PendingSort().prepare(kLedger, fits), Result::disk_full);
  }
  EXPECT_EQ(messages.size(), 2);
  EXPECT_FALSE(std::filesystem::exists("WORK00.DAT"));
}

}  // namespace
}  // namespace korvo::test
