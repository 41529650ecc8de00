// A small company with one keyed file, for the programs that rebuild, grow and convert files.
#pragma once

#include "support/company.h"

namespace korvo::test {

class CustomersTest : public SiteTest {
 protected:
  static constexpr int kLength = 32;
  static constexpr int kCapacity = 60;
  static constexpr int kKeyBase = (kCapacity + 3) * kLength;
  static constexpr const char* kFile = "DATA/KVAR0101.DAT";
  static constexpr const char* kDictionary = "USER/KVAR01FR.DAT";

  /// The nodes of key 2 have 146 bytes, those of key 3 have 206, and each part has 13.
  static constexpr const char* kCustomers = R"(
file 1 "Customers" records=60 length=32
  header 200:L
  fields 5:T6 6:T12 7:L
  key 2 primary 5 name="By Number"
  key 3 secondary 6 name="By Name"
file 7 "Notes" records=5
  fields 8:T20
)";

  /// A company with the customers' file in 20 records.
  static inline const CompanyId kCrowded{"KVAP", "01"};
  static constexpr const char* kCrowdedFile = "DATA/KVAP0101.DAT";

  CustomersTest() { install_customers(kReceivables); }

  /// Fills records 1 to `count`.
  void install_customers(const CompanyId& id, int count = 40,
                         const std::string& source = kCustomers) {
    install_company(id, source);
    const OpenFile file = open_file(id, 1);
    for (int32_t n = 1; n <= count; ++n) {
      add_record(file, {{5, "C" + std::to_string(n * 37 % 101)},
                        {6, "Name " + std::to_string(n % 7)},
                        {7, n * 1000}});
    }
    if (id == kReceivables) customers = read_records(id, 1);
  }

  void patch(size_t offset, std::string_view bytes, const char* name = kFile) {
    site.write(name, site.read(name).replace(offset, bytes.size(), bytes));
  }

  /// Customers 1 to 10 in `kCrowded`, and one more in record 21, where the free record that closes
  /// the data part belongs. Returns every record that the file holds.
  std::map<int32_t, Fields> install_customer_in_closing_slot() {
    std::string source = kCustomers;
    source.replace(source.find("records=60"), 10, "records=20");
    install_customers(kCrowded, 10, source);
    std::map<int32_t, Fields> held = read_records(kCrowded, 1);
    std::string record = site.read(kCrowdedFile).substr(3 * kLength, kLength);
    patch(21 * kLength, record.replace(1, 2, "99"), kCrowdedFile);
    held[21] = held[3];
    held[21][5] = FieldValue("C99");
    return held;
  }

  void cut_at(size_t size) { site.write(kFile, site.read(kFile).substr(0, size)); }

  FileHeader header() { return load<FileHeader>(text_bytes(site.read(kFile))); }

  static FileRecord described(int number, const CompanyId& id = kReceivables) {
    OpenFile file;
    FileDictionary dictionary;
    EXPECT_OK(open_file_dictionary(id, OpenMode::shared, file, dictionary));
    return dictionary.find(number) ? dictionary.find(number)->record : FileRecord{};
  }

  static void describe(int number, BigEndian<int32_t> FileRecord::*count, int32_t value,
                       const CompanyId& id = kReceivables) {
    OpenFile file;
    FileDictionary dictionary;
    ASSERT_OK(open_file_dictionary(id, OpenMode::exclusive, file, dictionary));
    dictionary.find(number)->record.*count = value;
    ASSERT_OK(write_file_record(*dictionary.find(number), file));
  }

  /// The state letter of each key part, found as the applications find it; '-' without a header.
  static std::string key_states(const CompanyId& id = kReceivables) {
    const OpenFile file = open_file(id, 1);
    std::string states;
    for (const Slot part : file_slot(file).key_slots) {
      KeyFileHeader keys;
      const bool stands =
          read_record(keys, 0, part) == Result::ok && keys.fits(file_slot(part).record_length);
      states += stands ? static_cast<char>(keys.state) : '-';
    }
    return states;
  }

  void expect_customers_whole() {
    EXPECT_TRUE(is_sound(kReceivables, 1));
    EXPECT_EQ(read_records(kReceivables, 1), customers);
  }

  std::map<int32_t, Fields> customers;
};

}  // namespace korvo::test
