/*
 * Installs the benchmark company and builds its master with repeatable contents. The order is
 * fixed: dictionaries are compiled and written, the file is built empty from them, and then it is
 * filled. Filling writes whole records straight to the file, so it has to supply the header itself
 * and finish with a reorganization that makes the keys.
 */
#include <fstream>

#include "bench.h"
#include "compiler/compiler.h"
#include "core/dictionary/file_set.h"
#include "core/dictionary/path_table.h"
#include "core/file_names.h"
#include "core/records/fields.h"
#include "engines/initializer.h"
#include "engines/reorganize/reorganize.h"

namespace korvo::bench {
namespace {

/// Writes the records in long runs and leaves the keys to Reorganize: adding them is far slower.
void fill_standard_file(int32_t records, int step) {
  // 1 MiB holds 8,192 records of 128 bytes.
  constexpr size_t kRunBytes = 1 << 20;
  OpenFile file;
  require(open_company_files(kCompany, {{kMaster, &file, OpenMode::exclusive}}).result);
  const Bytes buffer = file_slot(file).record_buffer();
  std::vector<Byte> run;
  for (int32_t record = 1; record <= records; ++record) {
    require(reset_record_fields(Section::data, file));
    require(store_field_value(Section::data, 5, random_key(2 * record), file));
    require(store_field_value(Section::data, 6, random_key(2 * record + 1), file));
    require(store_field_value(Section::data, 7, record / 100.0, file));
    // With step 2 the odd records become free ones. With step 1 the remainder is always 0, so none
    // does.
    if (record % step != 0) make_free_record(buffer);
    run.insert(run.end(), buffer.begin(), buffer.end());
    if (run.size() < kRunBytes && record < records) continue;
    // Record 0 is the header, so record r starts at r times 128, and the run ends where the
    // current record ends. The first run ends with record 8,192: 8,193 × 128 − 1,048,576 = 128,
    // the start of record 1.
    require(write_bytes(run, (record + 1) * std::ssize(buffer) - std::ssize(run), file));
    run.clear();
  }
  // Values for 1,000 records: 1001, 1000, 1000, 1000 when full, and 1, 500, 1000, 1000 with step
  // 2. The first is one past the end, or record 1, which is free with step 2; the second counts
  // the records kept, and the last is the highest one kept.
  const FileHeader header{step == 1 ? records + 1 : 1, records / step, records,
                          records - records % step};
  require(write_record(header, 0, file));
  // Gives up the exclusive opening before Reorganize turns to the same company's files.
  require(file.close());
  require(reorganize_files({kCompany}));
}

}  // namespace

// Mixes the seed so that neighbours give unrelated keys, then takes twelve base-26 digits, lowest
// first: mixed bits of 55 would give D, C and ten times A. Different seeds can share a key, though
// hardly ever.
std::string random_key(uint64_t seed) {
  uint64_t bits = (seed + 1) * 0x9E3779B97F4A7C15;
  bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
  bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
  std::string key;
  for (bits ^= bits >> 31; key.size() < 12; bits /= 26) key += static_cast<char>('A' + bits % 26);
  return key;
}

void install_dictionaries(const CompanyId& id, const std::string& source) {
  const DictionaryImages images = compile_dictionaries(source);
  // Each stream is a temporary, closed at the end of its statement, so both dictionaries are
  // written out before anything below needs them.
  std::ofstream(company_dictionary_file(id).path(), std::ios::binary) << images.ds;
  std::ofstream(file_dictionary_file(id).path(), std::ios::binary) << images.fr;
  require(get_path_code("DATA/") == 1 ? Result::ok : Result::bad_path);
}

void build_empty_file(const CompanyId& id, int master) {
  require(initialize_data_file(id, master));
}

void install_standard_company(int32_t records) {
  install_dictionaries(kCompany, format_to_buffer("company 01 Benchmark\n"
                                                  "file 1 Vendors records=%ld\n"
                                                  "  fields 5:T12 6:T12 7:D 8:F 9:J 10:T88\n"
                                                  "  key 2 primary 5\n"
                                                  "  key 3 secondary 6\n",
                                                  records));
}

void make_standard_file(int32_t records, Filling filling) {
  install_standard_company(records);
  build_empty_file(kCompany, kMaster);
  if (filling != Filling::empty) fill_standard_file(records, filling == Filling::full ? 1 : 2);
}

}  // namespace korvo::bench
