/*
 * Times adding records one by one to an empty master opened shared, against SQLite inserting the
 * same keys a row at a time. `kAdd` registers itself before main runs, and the loop counts on
 * `prepare` having built the file.
 */
#include "bench.h"
#include "core/dictionary/file_set.h"
#include "core/records/fields.h"
#include "core/records/operations.h"

namespace korvo::bench {
namespace {

void add_to_shared_file(int32_t records) {
  OpenFile file;
  require(open_company_files(kCompany, {{kMaster, &file, OpenMode::shared}}).result);
  for (int32_t count = 1; count <= records; ++count) {
    require(reset_record_fields(Section::data, file));
    // Record n takes seeds 2n and 2n + 1, so record 3 uses 6 and 7. The peer draws the same pairs.
    require(store_field_value(Section::data, 5, random_key(2 * count), file));
    require(store_field_value(Section::data, 6, random_key(2 * count + 1), file));
    int32_t record = 0;
    require(add_data_record(record, file));
  }
}

const Registration kAdd({
    .name = "add",
    .prepare = [](int32_t records) { make_standard_file(records, Filling::empty); },
    .run = add_to_shared_file,
    .peer = "SQLite single-row inserts",
    .prepare_peer = [](int32_t records) { make_standard_database(records, Filling::empty); },
    .run_peer = insert_rows_singly,
    .limit = 1.5,
    .records = 100'000,
});

}  // namespace
}  // namespace korvo::bench
