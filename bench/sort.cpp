// Sorting, and relinking, which is built on it.
#include <fstream>

#include "bench.h"
#include "core/dictionary/file_set.h"
#include "core/file_names.h"
#include "core/records/fields.h"
#include "core/records/operations.h"
#include "engines/sort/sorter.h"
#include "filemaint/relink/relink_engine.h"

namespace korvo::bench {
namespace {

// Each record is three 12-byte keys, 36 bytes before the ending. Record n, counted from 0, takes
// seeds 3n to 3n + 2, so no seed is used twice. The peer gets the same records as lines.
void write_random_records(const char* name, int32_t records, std::string_view ending) {
  std::ofstream file(name, std::ios::binary);
  for (int32_t seed = 0; seed < 3 * records; seed += 3)
    file << random_key(seed) << random_key(seed + 1) << random_key(seed + 2) << ending;
}

// Shared by the sort benchmark and relinking. The scratch files are created before the job starts,
// and they and the work area are locals that last until it has ended.
void sort_file(const WholeRecordSort& sort) {
  SortScratch scratch;
  for (int number = 0; number < std::ssize(scratch); ++number)
    require(scratch[number].create(sort_scratch_file(number)));
  const HeapBlock area(kSortAreaSize, Location::sort);
  const SortOutcome outcome = run_sort_job(sort.job(), area.bytes(), scratch, [](auto&) {});
  require(outcome.ok() ? Result::ok : Result::io_error);
}

// `LC_ALL=C` has the peer compare plain bytes instead of collating by locale, and its options ask
// for one thread and a 40K buffer.
const Registration kSort({
    .name = "sort",
    .prepare = [](int32_t records) { write_random_records("RECORDS.DAT", records, ""); },
    .run =
        [](int32_t records) {
          // 36 is the record length that `write_random_records` produces with an empty ending; the
          // two must change together.
          sort_file({"RECORDS.DAT", "", 0, records, 36});
        },
    .peer = "sort -S 40K --parallel=1",
    .prepare_peer = [](int32_t records) { write_random_records("LINES", records, "\n"); },
    .run_peer = [](int32_t) { shell("LC_ALL=C sort -S 40K --parallel=1 -T . -o SORTED LINES"); },
    .limit = 1,
});

const CompanyId kReceivables{"KVAR", "01"};
constexpr int kSalespeople = 9;
constexpr int kCommissions = 10;

/// Ten details to a master, scattered over their file and not linked yet.
void make_linked_files(int32_t details) {
  // 1,000,000 details give 100,000 masters. There must be at least 10 details, because `masters`
  // is a divisor below.
  const int32_t masters = details / 10;
  install_dictionaries(kReceivables, format_to_buffer("company 01 Benchmark\n"
                                                      "file 9 records=%ld length=128\n"
                                                      "  fields 101:L 102:L\n"
                                                      "file 10 records=%ld length=48\n"
                                                      "  fields 69:L 70:L 71:L 106:T12\n",
                                                      masters, details));
  for (const int number : {kSalespeople, kCommissions}) {
    build_empty_file(kReceivables, number);
    OpenFile file;
    require(open_company_files(kReceivables, {{number, &file, OpenMode::exclusive}}).result);
    const int32_t count = number == kCommissions ? details : masters;
    for (int32_t record = 1; record <= count; ++record) {
      if (number == kCommissions) {
        const std::string key = random_key(record);
        // The remainder plus 1 lies between 1 and `masters`, as records are numbered from 1: with
        // 100,000 masters, a hash of 250,007 gives 50,008. Ten details to a master is therefore an
        // average, not an exact count.
        const auto master = static_cast<int32_t>(std::hash<std::string>()(key) % masters) + 1;
        require(store_field_value(Section::data, 69, master, file));
        require(store_field_value(Section::data, 106, key, file));
      }
      require(write_record(file_slot(file).record_buffer(), record, file));
    }
    // The records were written by number and not through the add operation, so the header is set
    // here, after the last of them.
    require(write_file_header(FileHeader::full(count), file));
  }
}

// The order matters: the first step builds the work file and fills in `sort`, which tells
// `sort_file` what to do, and the details are linked only after the sort.
void relink(int32_t /*details*/) {
  const auto require_done = [](RelinkEnd end) {
    require(end == RelinkEnd::done ? Result::ok : Result::io_error);
  };
  const RelinkJob job{{"KVAR"}, {"01"}, kCommissions, {"DATA/UTIL00WK.DAT"}};
  WholeRecordSort sort;
  require_done(build_relink_work_file(job, {}, sort));
  sort_file(sort);
  require_done(relink_detail_file(job, {}));
}

// Growing as n log n, ten times the details take twelve times as long.
const Registration kRelink({.name = "relink", .prepare = make_linked_files, .run = relink});

}  // namespace
}  // namespace korvo::bench
