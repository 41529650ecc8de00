/*
 * Lets tests of the company utilities read an installed company's dictionaries back from disk and
 * describe companies made of plain numbered files.
 */
#pragma once

#include "core/dictionary/path_table.h"
#include "support/company.h"

namespace korvo::test {

class InstallationTest : public SiteTest {
 protected:
  static FileRecord file_record(int file, const CompanyId& id = kLedger) {
    OpenFile held;
    FileDictionary dictionary;
    EXPECT_OK(open_file_dictionary(id, OpenMode::shared, held, dictionary));
    // A number that the dictionary lacks gives a default record and no failure.
    return dictionary.find(file) ? dictionary.find(file)->record : FileRecord{};
  }

  template <class Record>
  Record ds_record(size_t number) const {
    std::string bytes = site.read("USER/KVGL01DS.DAT");
    // Records count from 0 in units of their own size, so record 1 starts at sizeof(Record). A
    // file that is too short is padded, and the missing bytes read as zeros.
    bytes.resize((number + 1) * sizeof(Record));
    return load<Record>(text_bytes(bytes).last(sizeof(Record)));
  }

  static std::string folder_of(PathCode code) {
    std::string folder;
    EXPECT_OK(read_path_table_entry(code, folder));
    return folder;
  }

  /// Masters with these numbers, each of ten 20-byte records.
  static std::string masters(const std::vector<int>& numbers) {
    std::string source;
    for (const int number : numbers)
      source += format_to_buffer("file %d Master%d\n  fields 5:T20\n", number, number);
    return source;
  }
};

}  // namespace korvo::test

#define EXPECT_SHOWS(terminal, text) EXPECT_TRUE((terminal).shows(text)) << (terminal).picture()
#define EXPECT_LACKS(terminal, text) EXPECT_FALSE((terminal).shows(text)) << (terminal).picture()
