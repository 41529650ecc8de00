// File sets, the path table and the current-company table.
#include <sys/wait.h>

#include "core/dictionary/company_dictionary.h"
#include "core/dictionary/current_company.h"
#include "core/dictionary/path_table.h"
#include "core/process/leaving.h"
#include "support/company.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using Failure = FileSetOptions::Failure;
using Dictionary = SiteTest;

// A record of file 1 takes 80 bytes, and keys 2 and 3 lie behind the data in the same host file;
// the offsets expected below follow from that.
constexpr const char* kSource = R"(
file 1 records=10
  fields 5:T60 6:T16 7:L
  key 2 primary 5
  key 3 secondary 6
file 4
  fields 5:T20
)";

// An ASSERT that fails in here ends only this helper, and the calling test goes on.
void change_dictionary(const std::function<void(FileDictionary&)>& change) {
  OpenFile file;
  FileDictionary dictionary;
  ASSERT_OK(open_file_dictionary(kLedger, OpenMode::exclusive, file, dictionary));
  change(dictionary);
  ASSERT_OK(save_file_dictionary(kLedger, dictionary, file));
}

TEST_F(Dictionary, AFileSetIsSharedUntilItsLastUserClosesIt) {
  install_company(kLedger, kSource);
  OpenFile key = open_file(kLedger, 3, OpenMode::exclusive);
  // The data comes first with 13 x 80 = 1040 bytes, then key 2 with 6 x 686 = 4116, so key 3
  // starts at 5156.
  EXPECT_EQ(file_slot(key).base_offset, 13 * 80 + 6 * 686);
  OpenFile master = open_file(kLedger, 1);
  EXPECT_EQ(file_slot(key).master, Slot(master));
  // Closing the key alone leaves its slot in place, because the master still uses the set. The
  // last close also releases key 2, which was never requested by itself.
  key.reset();
  EXPECT_NE(find_open_slot(kLedger.master(), 3), Slot::none);
  master.reset();
  EXPECT_EQ(find_open_slot(kLedger, 2), Slot::none);

  const OpenFile definition = open_file(kLedger.master(), 1);
  EXPECT_OK(store_field_value(Section::data, 7, 1, definition));
  EXPECT_FALSE(host_file(definition).is_open());
}

TEST_F(Dictionary, ACompanyRecordIsReadWholeOrNotAtAll) {
  install_company(kLedger, kSource);
  ASSERT_OK(load_company_record(kLedger));
  EXPECT_EQ(common().company_record.name, "Acme Ltd");

  const std::string name = company_dictionary_file(kLedger).path();
  // Cuts the file 100 bytes before the end of the company record, which leaves 116 of its 216
  // bytes. The record loaded before must then be blank, not half replaced.
  site.write(name, site.read(name).substr(0, (kCompanyRecordNumber + 1) * 216 - 100));
  EXPECT_EQ(load_company_record(kLedger), Result::end_of_file);
  EXPECT_EQ(compare_bytes(bytes_of(common().company_record), bytes_of(CompanyRecord{})), 0);
  std::filesystem::remove(name);
  EXPECT_EQ(load_company_record(kLedger), Result::not_found);
}

TEST_F(Dictionary, ImpossibleDescriptionsAreRefused) {
  using Change = void (*)(FileDictionary&);
  const std::pair<Change, const char*> cases[] = {
      {[](auto& d) { d.find(1)->record.record_length = 79; }, "05:KVGL01FR.DAT"},
      {[](auto& d) { d.find(1)->record.saved_key_bytes = 75; }, "05:KVGL01FR.DAT"},
      {[](auto& d) { d.find(1)->record.field_count = 6; }, "05:KVGL01FR.DAT"},
      {[](auto& d) { d.find(1)->field_lists[1].entries[2].length = 2; }, "05:KVGL01FR.DAT"},
      {[](auto& d) {
         d.find(2)->record.field_count = 2;
         d.find(2)->field_lists[0].count = 2;
         d.find(2)->field_lists[0].entries[1].number = 5;
       },
       "06:KVGL01FR.DAT"},
      {[](auto& d) { d.find(1)->record.path_code = 0; }, "07:KVGL01FR.DAT"},
  };
  // The company is installed afresh for each change, so that the changes do not add up.
  for (const auto& [change, insert] : cases) {
    install_company(kLedger, kSource);
    change_dictionary(change);
    messages.clear();
    // File 4 is requested first, yet slot 0 has to be free afterwards while both handles are still
    // in scope: a refusal gives back whatever the same call had opened.
    OpenFile other, master;
    EXPECT_THROW(std::ignore = open_company_files(kLedger, {{4, &other}, {1, &master}}),
                 ProgramLeft);
    EXPECT_THAT(messages,
                ElementsAre(ShownMessage{Location::file_set, Result::bad_description, insert}));
    EXPECT_EQ(find_free_slot(), Slot{0});
  }
}

TEST_F(Dictionary, OneCallOpensAtMostTwentyFiveFiles) {
  std::string source;
  // Sized in advance, because the requests hold pointers to its elements.
  std::vector<OpenFile> files(26);
  std::vector<OpenRequest> requests;
  for (int file = 1; file <= 26; ++file) {
    source += "file " + std::to_string(file) + "\nfields 5:L\n";
    requests.push_back({file, &files[file - 1]});
  }
  install_company(kLedger, source);
  const auto options = maintenance_options(Failure::silent);
  EXPECT_EQ(open_company_files(kLedger, requests, options).result, Result::bad_description);
  EXPECT_TRUE(open_company_files(kLedger, std::span(requests).first(25), options).ok());
  EXPECT_THAT(messages, ElementsAre());
}

TEST_F(Dictionary, TheMaintenanceFormTrustsTheHeaders) {
  install_company(kLedger, kSource);
  // The dictionary now claims 99 records, yet key 2 is still found at 13 x 80, so its place does
  // not depend on that count.
  change_dictionary([](auto& d) { d.find(1)->record.records_built = 99; });
  OpenFile key;
  ASSERT_TRUE(open_company_files(kLedger, {{2, &key}}, maintenance_options(Failure::shown)).ok());
  EXPECT_EQ(file_slot(key).base_offset, 13 * 80);

  // One changed byte is enough for the next opening to fail. The message names the file of the
  // master, in which the key is kept.
  ASSERT_OK(write_bytes(text_bytes("Y"), 28, key));
  EXPECT_FALSE(open_company_files(kLedger, {{2, &key}}, maintenance_options(Failure::shown)).ok());
  EXPECT_THAT(messages, ElementsAre(ShownMessage{Location::file_set, Result::key_part_damaged,
                                                 "KVGL0101.DAT"}));
}

TEST_F(Dictionary, PathCodesAreGivenOnceUntilTheTableIsFull) {
  std::string folder;
  EXPECT_EQ(read_path_table_entry(1, folder), kNoSuchPath);
  EXPECT_EQ(get_path_code("DATA\\"), 1);
  EXPECT_EQ(get_path_code("data\\"), 2);
  EXPECT_EQ(get_path_code("DATA\\"), 1);
  using namespace std::string_literals;
  // The table starts with four 32-bit counts, high byte first. Entries are 52 bytes long, so code
  // 2 is found at 2 x 52 = 104.
  std::string table = site.read("USER/UTPATHTB.DAT");
  EXPECT_EQ(table.substr(0, 16) + table.substr(104, 6),
            "\0\0\0\3\0\0\0\2\0\0\0\2\0\0\0\2data\\\0"s);

  // Raises the last count from 2 to 255 and gives the file 256 places, the header included. A new
  // path then gets 0, which is no code.
  table[15] = '\xFF';
  table.resize(256 * 52);
  site.write("USER/UTPATHTB.DAT", table);
  EXPECT_EQ(get_path_code("MORE\\"), 0);
  EXPECT_EQ(console_text, "Path Table Full\a");
}

TEST_F(Dictionary, EachConsoleHasItsOwnCompany) {
  std::string company;
  EXPECT_EQ(load_console_company("KVGL", company), Result::not_installed);
  ASSERT_OK(register_application({"KVGL", "01"}));
  ASSERT_OK(set_current_company({"KVAR", "02"}));
  ASSERT_OK(register_application({"KVAR", "03"}));
  common().console_number = 31;
  ASSERT_OK(set_current_company({"", "ZZ"}));
  // Record 1 starts at 128 and has 3 bytes for each console after its first 5, so offset 95 is
  // console 30 and 98 is console 31. The empty application name sets ZZ for this console in both
  // applications, while console 30 keeps 01.
  EXPECT_EQ(site.read("USER/UTAPPLTB.DAT").substr(128 + 95, 6), std::string("01\0ZZ\0", 6));
  EXPECT_EQ(console_company("KVAR"), "ZZ");
  common().console_number = 0;
  EXPECT_EQ(console_company("KVAR"), "02");

  // A free record takes no company, and is the place of the next application.
  std::string table = site.read("USER/UTAPPLTB.DAT");
  // Frees record 2, the one of KVAR. KVPR later takes its place, so the file stays at three
  // records, 3 x 128 bytes.
  table.replace(256, 6, 6, '\xFF');
  site.write("USER/UTAPPLTB.DAT", table);
  ASSERT_OK(set_current_company({"", "YY"}));
  EXPECT_EQ(site.read("USER/UTAPPLTB.DAT").substr(256, 6), std::string(6, '\xFF'));
  EXPECT_EQ(console_company("KVGL"), "YY");
  ASSERT_OK(register_application({"KVPR", "04"}));
  EXPECT_EQ(site.read("USER/UTAPPLTB.DAT").size(), 3 * 128u);
  EXPECT_EQ(console_company("KVPR"), "04");
}

TEST_F(Dictionary, StationsThatCreateTheTablesAtOnceLoseNothing) {
  constexpr int kStations = 8;
  for (int station = 0; station < kStations; ++station) {
    if (fork() != 0) continue;
    const std::string name = "KVA" + std::to_string(station);
    std::string folder;
    const bool kept = set_current_company({name, "01"}) == Result::ok &&
                      read_path_table_entry(get_path_code(name), folder) == Result::ok;
    // _exit ends the child without running the cleanup of the test it was forked from; the parent
    // collects the status with wait.
    _exit(kept && folder == name ? 0 : 1);
  }
  for (int status = 0; wait(&status) > 0;) EXPECT_EQ(status, 0);
  for (int station = 0; station < kStations; ++station)
    EXPECT_EQ(console_company("KVA" + std::to_string(station)), "01");
  // The eight children took the codes 1 to 8 without a gap or a double, so the next one is 9.
  EXPECT_EQ(get_path_code("NEXT"), kStations + 1);
}

}  // namespace
}  // namespace korvo::test
