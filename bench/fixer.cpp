/*
 * Times checking a full master and shrinking a half-empty one, against `quick_check` and `VACUUM`
 * on a SQLite table with the same keys.
 */
#include "bench.h"
#include "fixer/diagnose/file_check.h"
#include "fixer/shrink/shrink.h"

namespace korvo::bench {
namespace {

const fixer::Company kStandardCompany{fixer::Application::kvap, kCompany.company};

void diagnose(int32_t) {
  OpenFile file;
  FileDictionary dictionary;
  require(open_file_dictionary(kCompany, OpenMode::shared, file, dictionary));
  fixer::ErrorTally tally;
  require(fixer::check_data_file({kStandardCompany, kMaster}, dictionary, {}, tally).result);
  // The check can run to its end and still have counted errors, so its result alone is not enough.
  // The standard file must come out with none.
  require(tally.errors == 0 ? Result::ok : Result::io_error);
}

const Registration kDiagnose({
    .name = "diagnose",
    .prepare = [](int32_t records) { make_standard_file(records); },
    .run = diagnose,
    .peer = "SQLite quick_check",
    .prepare_peer = [](int32_t records) { make_standard_database(records); },
    .run_peer = [](int32_t) { run_sql("PRAGMA quick_check"); },
    .limit = 3,
});

// Leaves free records for the shrinking to remove. On both sides the odd ones go: records 2, 4 and
// 6 stay, 1, 3 and 5 do not.
const Registration kShrink({
    .name = "shrink",
    .prepare = [](int32_t records) { make_standard_file(records, Filling::every_other); },
    .run =
        [](int32_t) {
          require(fixer::shrink_data_file({kStandardCompany, kMaster}).result);
        },
    .peer = "SQLite VACUUM",
    .prepare_peer = [](int32_t records) { make_standard_database(records, Filling::every_other); },
    .run_peer = [](int32_t) { run_sql("VACUUM"); },
    .limit = 1.5,
});

}  // namespace
}  // namespace korvo::bench
