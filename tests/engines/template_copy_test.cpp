/*
 * Makes company 01's two dictionaries from templates and compares them byte for byte with what the
 * templates held. The fixture writes the templates and fills a request whose on_create callback
 * records the names of the files made, so a test can check both their contents and their order.
 * Tests change the request before they call copy_dictionary_templates().
 */
#include "engines/template_copy.h"

#include "core/dictionary/path_table.h"
#include "core/folders.h"
#include "support/company.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;

class TemplateCopyTest : public SiteTest {
 protected:
  TemplateCopyTest() {
    write_templates("KVGL",
                    "title Ledger\nprograms 0 7\nfile 1 Accounts\n  fields 5:T20\n"
                    "number accounts Accounts answer=12 sizes=1\n");
    request.on_create = [this](const FileName& file) { created.push_back(file.name); };
  }

  TemplateCopy request{.id = kLedger, .program_folder = "PROGS\\", .data_folder = "DATA\\"};
  std::vector<std::string> created;
};

TEST_F(TemplateCopyTest, StampsTheFoldersAndTheCompanyAndChangesNothingElse) {
  std::string ds = site.read("FILES/KVGL00DS.DAT");
  std::string fr = site.read("FILES/KVGL00FR.DAT");
  site.write("FILES/KVGL00DS.DAT", ds + std::string(216, 'x'));  // Behind the "LAST" record.
  // Giving code 1 to another folder leaves 2 for PROGS and 3 for DATA, so the two stamps expected
  // below differ from each other and from the first code.
  ASSERT_EQ(get_path_code("OTHER\\"), 1);
  request.company_record.emplace().name = "Acme";
  ASSERT_TRUE(copy_dictionary_templates(request).ok());

  // The company record of the request replaces the whole first record: 7 bytes of number and name,
  // then zeros up to 216.
  ds.replace(0, 216, std::string("01\0Acme", 7) + std::string(209, '\0'));
  ds[216 + 0] = ds[216 + 7] = 2;
  for (size_t record = 148; record < fr.size(); record += 148) {
    if (fr[record + 1] == 0) fr[record + 28] = 3;
  }
  EXPECT_EQ(site.read("USER/KVGL01DS.DAT"), ds);
  EXPECT_EQ(site.read("USER/KVGL01FR.DAT"), fr);
  EXPECT_THAT(created, ElementsAre("KVGL01FR.DAT", "KVGL01DS.DAT"));
}

TEST_F(TemplateCopyTest, ACompanyThatAnotherStationHoldsIsNotOverwritten) {
  site.write("USER/KVGL01DS.DAT", "live");
  site.write("USER/KVGL01FR.DAT", "live");
  OpenFile other_station;
  // Only DS.DAT is held by the other station, yet FR.DAT must stay untouched as well.
  ASSERT_OK(open_record_file("USER/KVGL01DS.DAT", OpenMode::exclusive, other_station));
  EXPECT_EQ(copy_dictionary_templates(request).result, Result::company_exists);
  EXPECT_EQ(site.read("USER/KVGL01FR.DAT"), "live");
}

TEST_F(TemplateCopyTest, ACompanyWhoseDictionariesCannotBothBeMadeGetsNeitherAndCanBeMadeAgain) {
  {
    // FR.DAT is made first and just fits. DS.DAT is larger and fails, so the finished FR.DAT has
    // to be taken away again.
    const FileSizeLimit room_for_fr_only(site.read("FILES/KVGL00FR.DAT").size());
    const TemplateCopyOutcome outcome = copy_dictionary_templates(request);
    EXPECT_EQ(outcome.result, Result::disk_full);
    EXPECT_EQ(outcome.file.name, "KVGL01DS.DAT");
  }
  EXPECT_THAT(list_matching_files("USER/", "KVGL*"), testing::IsEmpty());
  EXPECT_TRUE(copy_dictionary_templates(request).ok());
}

TEST_F(TemplateCopyTest, ARepairMakesOnlyWhatIsMissingWithTheTemplatesCompanyRecord) {
  site.write("USER/KVGL01FR.DAT", "live");
  request.purpose = TemplateCopy::Purpose::repair;
  ASSERT_TRUE(copy_dictionary_templates(request).ok());

  EXPECT_THAT(created, ElementsAre("KVGL01DS.DAT"));
  EXPECT_EQ(site.read("USER/KVGL01FR.DAT"), "live");
  // The request has no company record of its own here, so the title is the template's, while the
  // number is still that of the new company.
  const auto company = load<CompanyRecord>(text_bytes(site.read("USER/KVGL01DS.DAT")));
  EXPECT_EQ(company.company, "01");
  EXPECT_EQ(company.system_title, "Ledger");
}

}  // namespace
}  // namespace korvo::test
