#include <fstream>

#include "bench.h"
#include "compiler/compiler.h"
#include "core/dictionary/file_set.h"
#include "core/dictionary/path_table.h"
#include "core/file_names.h"
#include "core/keys/record_keys.h"
#include "core/records/fields.h"
#include "engines/initializer.h"

namespace korvo::bench {
namespace {

/// Writes records and keys straight into their parts, which is much faster than adding them.
void fill_standard_file(int32_t records, int step) {
  OpenFile file;
  require(open_company_files(kCompany, {{kMaster, &file, OpenMode::exclusive}}).result);
  FileHeader header = FileHeader::empty(records);
  for (int32_t record = step; record <= records; record += step) {
    require(reset_record_fields(Section::data, file));
    require(store_field_value(Section::data, 5, random_key(2 * record), file));
    require(store_field_value(Section::data, 6, random_key(2 * record + 1), file));
    require(store_field_value(Section::data, 7, record / 100.0, file));
    require(write_record(file_slot(file).record_buffer(), record, file));
    require(insert_record_keys(record, file));
    header.total_used += 1;
    header.highest_used = record;
  }
  if (step == 1) header.next_available = records + 1;
  require(write_record(header, 0, file));
}

}  // namespace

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
