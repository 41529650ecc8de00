/*
 * Checks how empty data files are built from a file dictionary, down to the single byte. The
 * fixture installs one small ledger file with two keys, and the helpers compose the bytes that a
 * built file must have. The tests then compare the data file and the saved dictionary, since a
 * build must change both together or neither. Failures are brought about by size limits, damaged
 * descriptions and a second open handle. The last test does the same for sixty files in one call.
 */
#include "engines/initializer.h"

#include "core/folders.h"
#include "core/records/replacement.h"
#include "engines/template_copy.h"
#include "harness/transfers.h"
#include "support/company.h"

namespace korvo::test {
namespace {

using namespace std::string_literals;

const std::string kDataPath = "DATA/KVGL0104.DAT";
const std::string kDictionaryPath = "USER/KVGL01FR.DAT";

std::string padded(std::string bytes, size_t length) { return bytes.resize(length), bytes; }

// The loop runs once more than the count, because a free record follows the counted ones. With the
// header and the closing record of 0x1A bytes, a part takes (records + 3) * length bytes: 3
// records of 24 make 144.
std::string part(const std::string& header, int records, size_t length) {
  std::string bytes = padded(header, length);
  for (int i = 0; i <= records; ++i) bytes += padded(std::string(6, '\xFF'), length);
  return bytes + std::string(length, '\x1A');
}

// Three four-byte numbers, highest byte first: 1, 0 and the count. The s suffix keeps the zero
// bytes, at which a plain literal would end.
std::string data_header(char records) { return "\0\0\0\1\0\0\0\0\0\0\0"s + records; }

// The key length lies at offset 23 and the state at offset 28. The escapes between them are octal,
// so they are the two-byte numbers 10 and 8.
std::string key_header(char nodes, char key_length, char state) {
  return padded(data_header(nodes), 23) + key_length + "\0\12\0\10"s + state;
}

class InitializerTest : public SiteTest {
 protected:
  InitializerTest() {
    // The keys are listed as 7 before 5, so a layout sorted by file number would not pass for one
    // in the order of the description.
    write_templates("KVGL",
                    "file 4 Parts records=3 length=24\n  header 200:L\n  fields 5:T2 6:T6\n"
                    "  key 7 primary 5 nodes=2\n  key 5 secondary 6 nodes=0\n");
    EXPECT_TRUE(copy_dictionary_templates({.id = kLedger, .data_folder = "DATA\\"}).ok());
  }

  static FileDictionary dictionary() {
    OpenFile file;
    FileDictionary read;
    EXPECT_OK(open_file_dictionary(kLedger, OpenMode::shared, file, read));
    return read;
  }

  // The exclusive handle is held from the read to the write. A failed ASSERT_OK leaves only this
  // helper, not the test that called it.
  static void change_dictionary(void (*change)(FileDictionary&)) {
    OpenFile file;
    FileDictionary read;
    ASSERT_OK(open_file_dictionary(kLedger, OpenMode::exclusive, file, read));
    change(read);
    ASSERT_OK(write_file_dictionary(read, file));
  }
};

TEST_F(InitializerTest, LaysThePartsOutInKeyFileOrderAndNotesTheirSizes) {
  ASSERT_OK(initialize_data_file(kLedger, 4));
  EXPECT_EQ(site.read(kDataPath), part(data_header(3), 3, 24) +
                                      part(key_header(2, 6, 'N'), 2, 106) +
                                      part(key_header(0, 10, 'N'), 0, 146));
  const FileDictionary after = dictionary();
  for (const auto& [file, built] : {std::pair{4, 3}, {7, 2}, {5, 0}}) {
    EXPECT_EQ(after.find(file)->record.records_built, built);
    EXPECT_EQ(after.find(file)->record.next_available, 1);
  }
  // This file number is accepted without work in the data folder: the listing still shows one
  // file.
  EXPECT_OK(initialize_data_file(kLedger, kWorkFolderFile));
  EXPECT_THAT(list_matching_files("DATA/", "*"), testing::ElementsAre("KVGL0104.DAT"));
}

TEST_F(InitializerTest, BuildsForAGivenCountWithDamagedKeysAndLeavesTheSavingToTheCaller) {
  const std::string saved = site.read(kDictionaryPath);
  FileDictionary files = dictionary();
  Replacement work;
  ASSERT_OK(work.begin(kDataPath));
  // The given 9 replaces the 3 records of the description, but the key parts keep their 2 and 0
  // nodes. The new sizes go into the caller's dictionary in memory, and FR.DAT stays as it was
  // until the caller writes it.
  ASSERT_OK(build_empty_data_file(files, 4, work, {.records = 9, .key_state = KeyState::damaged}));
  ASSERT_OK(work.commit());

  EXPECT_EQ(site.read(kDataPath), part(data_header(9), 9, 24) +
                                      part(key_header(2, 6, 'Y'), 2, 106) +
                                      part(key_header(0, 10, 'Y'), 0, 146));
  EXPECT_EQ(files.find(4)->record.records_built, 9);
  EXPECT_EQ(site.read(kDictionaryPath), saved);
}

TEST_F(InitializerTest, CarriesTheHeaderFieldsOverOnlyWhenAsked) {
  // The described header field starts behind 16 bytes. Those bytes are always built anew, so the
  // c's must vanish even when the field is kept.
  site.write(kDataPath, std::string(16, 'c') + "SETTINGS");
  ASSERT_OK(initialize_data_file(kLedger, 4, {.keeps_header_fields = true}));
  EXPECT_EQ(site.read(kDataPath).substr(0, 24), padded(data_header(3), 16) + "SETTINGS");
  ASSERT_OK(initialize_data_file(kLedger, 4));
  EXPECT_EQ(site.read(kDataPath).substr(0, 24), padded(data_header(3), 24));

  // Five bytes end before the header field, so it cannot be read, and the old file must survive
  // the refusal.
  site.write(kDataPath, "short");
  EXPECT_EQ(initialize_data_file(kLedger, 4, {.keeps_header_fields = true}), Result::end_of_file);
  EXPECT_EQ(site.read(kDataPath), "short");
}

TEST_F(InitializerTest, AFailedWriteOfEitherFileLeavesBothAsTheyWere) {
  site.write(kDataPath, "the books");
  const std::string saved = site.read(kDictionaryPath);
  // The new data file has 1112 bytes, and FR.DAT more. The room for the data file is taken before
  // any of it is written.
  for (const auto& [limit, blamed, writes_nothing] :
       {std::tuple{500, "DATA\\KVGL0104.DAT", true}, {1112, "KVGL01FR.DAT", false}}) {
    messages.clear();
    {
      // The parts take 144 + 530 + 438 = 1112 bytes. A limit of 500 therefore stops the data file,
      // while 1112 just admits it and stops the dictionary. The limit ends with this block, before
      // the files are read back.
      const FileSizeLimit full(limit);
      const Transfers transfers;
      EXPECT_EQ(initialize_data_file(kLedger, 4), Result::disk_full);
      EXPECT_EQ(transfers.since().bytes_written == 0, writes_nothing);
    }
    EXPECT_THAT(messages, testing::ElementsAre(
                              ShownMessage{Location::initializer, Result::disk_full, blamed}));
    EXPECT_EQ(site.read(kDataPath), "the books");
    EXPECT_EQ(site.read(kDictionaryPath), saved);
    EXPECT_THAT(list_matching_files("DATA/", "*.NEW"), testing::IsEmpty());
  }
}

TEST_F(InitializerTest, RefusesAFileThatIsInUseOrBadlyDescribed) {
  using Files = FileDictionary;
  // The damage functions are plain pointers, so the lambdas can capture nothing. A record length
  // of 8 cannot hold the 12 bytes of header numbers, and 96 is below the 106 that key file 7
  // takes.
  const struct {
    void (*damage)(Files&);
    Result expected;
  } cases[] = {
      {[](Files& d) { d.find(4)->record.key_files[0].file = 50; }, Result::file_not_described},
      {[](Files& d) { d.find(4)->record.path_code = 0; }, Result::bad_description},
      {[](Files& d) { d.find(4)->record.records_wanted = -1; }, Result::bad_description},
      {[](Files& d) { d.find(4)->record.record_length = 8; }, Result::bad_description},
      {[](Files& d) { d.find(7)->record.record_length = 96; }, Result::bad_description},
  };
  site.write(kDataPath, "the books");
  const std::string saved = site.read(kDictionaryPath);
  for (const auto& [damage, expected] : cases) {
    change_dictionary(damage);
    EXPECT_EQ(initialize_data_file(kLedger, 4), expected);
    // Putting the saved dictionary back keeps one case's damage out of the next.
    site.write(kDictionaryPath, saved);
  }
  OpenFile other_station;
  ASSERT_OK(open_record_file(kDataPath, OpenMode::shared, other_station));
  EXPECT_EQ(initialize_data_file(kLedger, 4), Result::file_in_use);
  EXPECT_EQ(site.read(kDataPath), "the books");
}

TEST_F(InitializerTest, PutsEveryFileOfACompanyInPlaceAtOnceOrNone) {
  // More files than there are slots for a work file and a target each.
  std::string source;
  std::vector<int> files;
  for (int file = 1; file <= 60; ++file) {
    source +=
        format_to_buffer("file %d Master%d records=2 length=20\n  fields 5:T10\n", file, file);
    files.push_back(file);
  }
  install_company(kReceivables, source);
  // A record in each file makes it differ from an empty one, so a file replaced too early would
  // show.
  for (const int file : files) add_record(open_file(kReceivables, file), {{5, "Books"}});
  const auto kept = [&] {
    std::string bytes = site.read("USER/KVAR01FR.DAT");
    for (const int file : files) bytes += site.read(data_file(kReceivables, file, "DATA/").path());
    return bytes;
  };
  const std::string before = kept();

  {
    // File 59 is held so that the refusal comes late, with 58 files already begun. The handle ends
    // with the block, which lets the second call succeed.
    OpenFile other_station;
    ASSERT_OK(
        open_record_file(data_file(kReceivables, 59, "DATA/"), OpenMode::shared, other_station));
    std::vector<std::string> started;
    const InitializeOutcome outcome = initialize_data_files(
        kReceivables, files,
        {.on_start = [&](const FileName& name) { started.push_back(name.name); }});
    EXPECT_EQ(outcome.result, Result::file_in_use);
    EXPECT_EQ(outcome.file, 59);
    EXPECT_EQ(started.size(), 59U);
  }
  // Comparing inside EXPECT_TRUE keeps the bytes of sixty files out of a failure report.
  EXPECT_TRUE(kept() == before);
  EXPECT_THAT(list_matching_files("DATA/", "*.NEW"), testing::IsEmpty());

  ASSERT_TRUE(initialize_data_files(kReceivables, files).ok());
  const std::string empty = part(data_header(2), 2, 20);
  for (const int file : files) {
    EXPECT_EQ(site.read(data_file(kReceivables, file, "DATA/").path()), empty) << file;
    EXPECT_EQ(read_dictionary(kReceivables).find(file)->record.records_built, 2) << file;
  }
  EXPECT_THAT(list_matching_files("DATA/", "*.NEW"), testing::IsEmpty());
}

}  // namespace
}  // namespace korvo::test
