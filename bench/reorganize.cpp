/*
 * Times rebuilding the keys of a full master, against SQLite's `REINDEX` of both indexes on the
 * same rows. Preparation leaves the keys valid, so this rebuilds them once more.
 */
#include "engines/reorganize/reorganize.h"

#include "bench.h"

namespace korvo::bench {
namespace {

const Registration kReorganize({
    .name = "reorganize",
    .prepare = [](int32_t records) { make_standard_file(records); },
    .run = [](int32_t) { require(reorganize_files({kCompany})); },
    .peer = "SQLite REINDEX",
    .prepare_peer = [](int32_t records) { make_standard_database(records); },
    .run_peer = [](int32_t) { run_sql("REINDEX"); },
    .limit = 2,
});

}  // namespace
}  // namespace korvo::bench
