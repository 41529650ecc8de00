// A company's files cut short or with bytes changed, read through every layer that meets them: the
// record layer, Diagnose, Repair and Reorganize. Each must end with a result, never a crash or a
// hang; under the sanitizers this also catches a count or length that leads outside a buffer.
#include <gmock/gmock.h>

#include <random>

#include "core/records/operations.h"
#include "engines/reorganize/reorganize.h"
#include "fixer/diagnose/file_check.h"
#include "support/company.h"
#include "support/site.h"

namespace korvo::test {
namespace {

using namespace fixer;

const Company kPayables{Application::kvap, "01"};
const CompanyId kId = kPayables.id();
const std::string kVendors = "DATA/KVAP0101.DAT";
const std::string kDictionary = "USER/KVAP01FR.DAT";
constexpr int kDamagedCopies = 24;

/// Room for 40 vendors, of which 30 are on file, with a key on each of two fields.
constexpr const char* kVendorFile = R"(
file 1 records=40 length=48
  header 200:D
  fields 5:T4 6:T8 7:D 8:J
  key 2 primary 5 nodes=12
  key 3 secondary 6 nodes=12
)";

class DamagedFiles : public SiteTest {
 protected:
  DamagedFiles() {
    install_company(kId, kVendorFile);
    const OpenFile opened = open_file(kId, 1);
    for (int n = 0; n < 30; ++n) {
      add_record(opened, {{5, format_to_buffer("V%02d", n)},
                          {6, format_to_buffer("Name%d", n % 7)},
                          {7, 12.5 * n},
                          {8, n % 3 == 0 ? 'Y' : 'N'}});
    }
  }

  /// Some bytes changed at random places, or the file cut short, by the seed.
  static std::string damaged(std::string bytes, std::mt19937& random) {
    if (random() % 4 == 0) return bytes.substr(0, random() % bytes.size());
    const int changes = 1 + static_cast<int>(random() % 16);
    for (int n = 0; n < changes; ++n) bytes[random() % bytes.size()] = static_cast<char>(random());
    return bytes;
  }

  /// Every record and every key through the record layer, as an application reads them.
  static void read_everything() {
    OpenFile opened;
    if (open_company_files(kId, {{1, &opened, OpenMode::shared}},
                           {.failure = FileSetOptions::Failure::silent})
            .result != Result::ok)
      return;
    FileHeader header;
    if (read_file_header(header, opened) != Result::ok) return;
    for (int32_t record = 1; record <= std::min<int32_t>(header.total_records, 100); ++record) {
      if (is_slot_record_free(record, opened) == Result::ok) continue;
      std::ignore = read_data_record(record, opened);  // Any answer will do, but an answer.
    }
  }

  static void check(bool repairs) {
    FileDictionary dictionary;
    OpenFile file;
    if (open_file_dictionary(kId, OpenMode::shared, file, dictionary) != Result::ok) return;
    file.reset();
    ErrorTally tally;
    std::ignore = check_data_file({kPayables, 1, repairs}, dictionary, {}, tally).result;
  }
};

TEST_F(DamagedFiles, EndInAResultWhereverTheyAreDamaged) {
  const std::map<std::string, std::string> sound = {{kVendors, site.read(kVendors)},
                                                    {kDictionary, site.read(kDictionary)}};
  int mended = 0;
  for (const auto& [name, bytes] : sound) {
    for (unsigned seed = 1; seed <= kDamagedCopies; ++seed) {
      SCOPED_TRACE(name + " seed " + std::to_string(seed));
      std::mt19937 random(seed);
      for (const auto& [each, its_bytes] : sound) site.write(each, its_bytes);
      site.write(name, damaged(bytes, random));

      read_everything();
      const std::string before = site.read(kVendors) + site.read(kDictionary);
      check(false);
      EXPECT_TRUE(site.read(kVendors) + site.read(kDictionary) == before) << "Diagnose wrote";
      check(true);
      const Result reorganized = reorganize_files({.id = kId, .file = 1});
      read_everything();
      if (name == kVendors && reorganized == Result::ok) {
        EXPECT_TRUE(is_sound(kId, 1));
        ++mended;
      }
    }
  }
  EXPECT_GT(mended, kDamagedCopies / 2) << "Repair and Reorganize mended too few damaged files";
}

}  // namespace
}  // namespace korvo::test
