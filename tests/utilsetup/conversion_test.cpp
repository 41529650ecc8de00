/*
 * Exercises `convert_company_data_files` on companies whose files were built from one template
 * while the master template has since changed. A test installs or patches a company, rewrites the
 * template, converts, and then compares records, key states or whole files. Where the conversion
 * marks keys as damaged, `reorganize_files` has to run before the customers can be compared in
 * full. The last test needs no company and checks how single values are carried from one field
 * type to another.
 */
#include "utilsetup/convert/conversion.h"

#include "core/records/operations.h"
#include "engines/reorganize/reorganize.h"
#include "support/customers.h"
#include "utilsetup/convert/comparison.h"
#include "utilsetup/convert/field_conversion.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using namespace std::string_literals;

class Convert : public CustomersTest {
 protected:
  /// The customers' template, with some of its text replaced.
  static void revise(std::initializer_list<std::pair<std::string, std::string>> changes) {
    // Starts from the original template on each call, so changes do not add up between calls.
    // Within a call they apply in order, each to the first match. A text that is not found makes
    // replace throw std::out_of_range, so a mistyped change cannot pass unnoticed.
    std::string source = kCustomers;
    for (const auto& [from, to] : changes) source.replace(source.find(from), from.size(), to);
    write_templates("KVAR", source);
  }

  static bool is_outdated(const CompanyId& id) {
    OpenFile file;
    FileDictionary company;
    FileDictionary master;
    EXPECT_OK(open_file_dictionary(id, OpenMode::shared, file, company));
    EXPECT_OK(open_file_dictionary(id.master(), OpenMode::shared, file, master));
    return needs_conversion(id.application, company, master);
  }

  // Maps the path of each file in both folders to its bytes. Comparing two such maps also reveals
  // a file that was left behind or removed, not just changed contents.
  std::map<std::string, std::string> company_files() const {
    std::map<std::string, std::string> files;
    for (const char* folder : {"USER", "DATA"}) {
      for (const auto& file : std::filesystem::directory_iterator(folder))
        files[file.path()] = site.read(file.path().string());
    }
    return files;
  }
};

TEST_F(Convert, CarriesFieldsOverByNumberIntoLongerReorderedAndShorterRecords) {
  // A deleted record must stay deleted through the conversions, so it leaves the expected
  // customers too.
  ASSERT_OK(delete_data_record(9, open_file(kReceivables, 1)));
  customers.erase(9);
  // Offset 16 lies behind the four counters of 4 bytes, where header field 200 is stored.
  patch(16, "\1\2\3\4");
  struct Case {
    const char* length;
    const char* fields;
    std::function<void(Fields&)> change;
  };
  const Case cases[] = {
      {"length=64", "5:T6 9:T4 6:T20 7:L", [](Fields& record) { record[9] = ""; }},
      {"length=64", "7:D 6:T20 9:T4 5:T6",
       [](Fields& record) { record[7] = 1.0 * get<int32_t>(record[7]); }},
      {"length=20", "6:T8 5:T6", [](Fields& record) { record.erase(7), record.erase(9); }},
  };
  // The company is not installed afresh between the cases: each converts what the case before it
  // left, and `customers` follows step by step. The template asks for 3 records in each case, yet
  // the company's own wish for 60 has to survive.
  for (const auto& [length, fields, change] : cases) {
    SCOPED_TRACE(fields);
    revise({{"length=32", length}, {"5:T6 6:T12 7:L", fields}, {"records=60", "records=3"}});
    const auto converted = convert_company_data_files(kReceivables);
    ASSERT_TRUE(converted);
    EXPECT_THAT(converted->files, ElementsAre(1));
    EXPECT_EQ(converted->with_damaged_keys, 1);
    EXPECT_EQ(key_states(), "YY");
    EXPECT_EQ(site.read(kFile).substr(16, 4), "\1\2\3\4");
    EXPECT_FALSE(is_outdated(kReceivables));
    ASSERT_OK(reorganize_files({kReceivables}));
    for (auto& [number, record] : customers) change(record);
    expect_customers_whole();
    EXPECT_EQ(described(1).records_wanted, 60);
  }
}

TEST_F(Convert, KeepsTheKeysThatNoChangeConcerns) {
  revise({{"header 200:L", "header 201:I 200:L"}});
  EXPECT_EQ(convert_company_data_files(kReceivables).value().with_damaged_keys, 0);
  expect_customers_whole();

  // The header is back to field 200 alone here. Key 4 is new and key 3 gains field 5, while key 2
  // stays as it was. The states follow the order of the keys in the template, 4, 2, 3, which gives
  // "YNY".
  revise({{"key 2 primary 5", "key 4 secondary 7\nkey 2 primary 5"},
          {"secondary 6", "secondary 6 5"},
          {"file 7", "file 6\nfields 1:L\nfile 7"}});
  ASSERT_TRUE(convert_company_data_files(kReceivables));
  EXPECT_EQ(key_states(), "YNY");
  EXPECT_EQ(described(4).records_built, 13);
  // A master that the company did not have before arrives with no capacity, in the folder of file
  // 1.
  EXPECT_EQ(described(6).records_wanted, 0);
  EXPECT_EQ(described(6).records_built, 0);
  EXPECT_EQ(described(6).path_code, described(1).path_code);
  ASSERT_OK(reorganize_files({kReceivables}));
  expect_customers_whole();
}

TEST_F(Convert, AFailureLeavesTheCompanyAsItWas) {
  add_record(open_file(kReceivables, 7), {{8, "no number"}});
  // The values of this record matter in the second failure below.
  add_record(open_file(kReceivables, 1), {{5, "X"}, {6, "\xFF\xFF"}, {7, -1}});
  const auto before = company_files();
  // Expects a single message and the same bytes as before any attempt, so the failures can follow
  // each other without a new company.
  const auto expect_failure = [&](Result result, const char* insert) {
    messages.clear();
    EXPECT_FALSE(convert_company_data_files(kReceivables));
    EXPECT_THAT(messages, ElementsAre(ShownMessage{{}, result, insert}));
    EXPECT_EQ(company_files(), before);
  };
  // File 1 changes as well in this template, so a failure in file 7 must leave both files as they
  // were.
  revise({{"length=32", "length=40"}, {"8:T20", "8:L"}});
  expect_failure(Result::value_not_convertible, "KVAR0107.DAT, record 1, field 8");
  // In this order the record would begin with the four bytes of -1 and the two of the text, six
  // bytes of 0xFF in a row. The failure names the record but no field.
  revise({{"5:T6 6:T12 7:L", "7:L 6:T12 5:T6"}});
  expect_failure(Result::value_not_convertible, "KVAR0101.DAT, record 41");
  // File 1 stays within the 20,000 bytes, but records of 3000 bytes take file 7 beyond them.
  revise({{"length=32", "length=40"}, {"records=5", "length=3000"}});
  const FileSizeLimit limit(20'000);
  expect_failure(Result::disk_full, "KVAR0107.DAT");
}

TEST_F(Convert, RefusesAFileWithARecordWhereItsFreeRecordBelongs) {
  // Slot 0 is the header and slots 1 to 60 are the records, so the copy of record 3 lands in the
  // slot right behind them.
  patch(61 * kLength, site.read(kFile).substr(3 * kLength, kLength));
  const auto before = company_files();
  revise({{"length=32", "length=40"}});
  EXPECT_FALSE(convert_company_data_files(kReceivables));
  EXPECT_THAT(messages, ElementsAre(ShownMessage{{}, Result::record_in_use, "KVAR0101.DAT"}));
  EXPECT_EQ(company_files(), before);
}

TEST_F(Convert, TakesMoreFilesThanThereAreSlotsWhateverTheirNumbers) {
  // Files 69 to 98 make 30, the highest number included.
  const auto source = [](const char* fields) {
    std::string text;
    for (int file = 69; file <= 98; ++file)
      text += "file " + std::to_string(file) + " records=1\nfields " + fields + "\n";
    return text;
  };
  install_company(kLedger, source("5:L"));
  add_record(open_file(kLedger, 98), {{5, 77}});
  write_templates("KVGL", source("6:T20 5:I"));
  EXPECT_EQ(convert_company_data_files(kLedger).value().files.size(), 30);
  EXPECT_EQ(read_records(kLedger, 98)[1], (Fields{{5, 77}, {6, ""}}));
}

TEST_F(Convert, StartsForANewerVersionOrAnotherShapeOutsideTheExemptFiles) {
  const CompanyId payroll{"KVPR", "01"};
  // The first source is the one installed. An older version does not count, nor does another field
  // length in file 15, but file 15 missing from the template does. Two fields of 10 bytes differ
  // from one of 20 although the total is the same.
  const std::pair<const char*, bool> cases[] = {
      {"version 03.05\nfile 1\nfields 5:T20\nfile 15\nfields 5:T20", false},
      {"version 03.04\nfile 1\nfields 5:T20\nfile 15\nfields 5:T30", false},
      {"version 03.06\nfile 1\nfields 5:T20\nfile 15\nfields 5:T20", true},
      {"version 03.05\nfile 1\nfields 5:T30\nfile 15\nfields 5:T20", true},
      {"version 03.05\nfile 1\nfields 5:T10 6:T10\nfile 15\nfields 5:T20", true},
      {"version 03.05\nfile 1\nfields 5:T20", true},
  };
  install_company(payroll, cases[0].first);
  for (const auto& [source, outdated] : cases) {
    write_templates("KVPR", source);
    EXPECT_EQ(is_outdated(payroll), outdated) << source;
  }
}

TEST_F(Convert, KnowsTheLedgersOutdatedFileAndTheFileWithoutFreeRecords) {
  install_company(kLedger, "version 01.07\nfile 8\nfields 5:L");
  add_record(open_file(kLedger, 8), {{5, 1}});
  write_templates("KVGL", "version 02.00\nfile 8\nfields 5:L 6:T30");
  ASSERT_TRUE(convert_company_data_files(kLedger));
  EXPECT_TRUE(is_sound(kLedger, 8));
  // The ledger's file 8 is built anew and its record is not carried over.
  EXPECT_THAT(read_records(kLedger, 8), testing::IsEmpty());

  install_company(kReceivables, "file 14 records=1\nfields 5:Y6 6:T4");
  // Field 6 lies behind the 16 bytes of counters and the 6 bytes of field 5. The new template puts
  // the 2 bytes of field 7 in front of it, so the text has to move from offset 22 to 24.
  patch(16 + 6, "kept", "DATA/KVAR0114.DAT");
  write_templates("KVAR", "file 14\nfields 5:Y6 7:I 6:T4");
  ASSERT_TRUE(convert_company_data_files(kReceivables));
  EXPECT_EQ(site.read("DATA/KVAR0114.DAT").substr(16 + 8, 4), "kept");
}

TEST(FieldConversion, GoesByValueAndRefusesWhatWouldNotArriveWhole) {
  struct Case {
    const char* from;
    FieldValue value;
    const char* to;
    // Stays empty where the conversion must refuse.
    std::optional<FieldValue> expected{};
  };
  // Numbers must arrive exactly: 40000 exceeds an I2, and 12.5 would lose its fraction in an L4.
  // Text may be cut, as "abcd" to "ab". A single byte converts as an unsigned number, so 0xC8
  // gives 200, but two bytes do not. Day 32 is 1 February, since January takes days 1 to 31.
  const Case cases[] = {
      {"I2", -300, "L4", -300},
      {"L4", 40000, "I2"},
      {"L4", 12, "F4", 12.0},
      {"D8", 1234.5678, "F4", 1234.5678},
      {"D8", 300000.0, "F4"},
      {"F4", 12.5, "L4"},
      {"F4", -12.5, "T6", "-12.5 "},
      {"L4", 1200, "T4", "1200"},
      {"L4", 12000, "T4"},
      {"T6", " 42", "I2", 42},
      {"T6", "", "D8", 0.0},
      {"T6", "4x", "L4"},
      {"Y1", "\xC8", "I2", 200},
      {"I2", 7, "Y1", "\7"},
      {"I2", 256, "Y1"},
      {"Y2", "ab", "L4"},
      {"Y3", "ab", "T4", "ab  "},
      {"Y3", "a\0b"s, "T4"},
      {"T4", "abcd", "Y2"},
      {"T4", "abcd", "T2", "ab"},
      {"J4", 32, "T8", "02/01/00"},
      {"T8", "02/01/00", "J4", 32},
      {"T8", "99/99/99", "J4"},
  };
  const auto field = [](const char* kind, Bytes buffer) {
    // Takes one digit, so lengths go up to 9, while the buffers below hold 8 bytes.
    const auto length = static_cast<uint8_t>(kind[1] - '0');
    return FieldDescriptor{
        .type = FieldType{kind[0]}, .length = length, .value = buffer.first(length)};
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.from + " to "s + each.to + ": " + testing::PrintToString(each.value));
    std::array<Byte, 8> source{};
    std::array<Byte, 8> target{};
    FieldDescriptor from = field(each.from, source);
    FieldDescriptor to = field(each.to, target);
    ASSERT_OK(set_field_value(from, each.value));
    EXPECT_EQ(carry_field_over(from, to) ? std::optional(field_value(to)) : std::nullopt,
              each.expected);
  }
}

}  // namespace
}  // namespace korvo::test
