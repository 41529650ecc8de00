/*
 * Builds small record files for one application at a time and compares, letter for letter, the
 * text that names a record by itself and its parents. A test installs its company first, then adds
 * the parents, since the record numbers they receive are the links that the child carries. The
 * child goes through identify_new, which builds a KeyPathChain from the record just read and
 * returns the chain's text.
 */
#include "fixer/diagnose/record_identity.h"

#include "core/records/operations.h"
#include "fixer/diagnose/file_check.h"
#include "support/company.h"
#include "support/site.h"

namespace korvo::test {
namespace {

using namespace fixer;

class RecordIdentityTest : public SiteTest {
 protected:
  void install(Application application, const std::string& source) {
    company = {application, "01"};
    install_company(company.id(), source);
  }

  int32_t add(int file, const Fields& fields) {
    return add_record(open_file(company.id(), file), fields);
  }

  // The record is read before the chain is built because build_record_key_path is given no record
  // number. A chain that breaks off is not fatal here: the text is returned for whatever parents
  // were reached.
  std::string identify_new(int file, const Fields& fields, Result parents = Result::ok) {
    const int32_t record = add(file, fields);
    const OpenFile opened = open_file(company.id(), file);
    EXPECT_OK(read_data_record(record, opened));
    KeyPathChain chain;
    EXPECT_EQ(chain.build_record_key_path(company, opened, OpenMode::exclusive).result, parents);
    return chain.identify(record);
  }

  Company company;
};

TEST_F(RecordIdentityTest, FollowsTheParentThatTheDiscriminatorNames) {
  install(Application::kvbl,
          "file 1\n fields 124:T3\nfile 2\n fields 65:L 68:T3\n"
          "file 3\n fields 65:L 99:T3\nfile 4\n fields 65:L 94:I 98:T1\n");
  add(1, {{124, "IN1"}});
  add(1, {{124, "IN2"}});
  add(2, {{65, 2}, {68, "NUT"}});
  add(3, {{65, 1}, {99, "S\1"}});
  const auto box = [&](const char* kind, int32_t link, Result parents = Result::ok) {
    return identify_new(4, {{65, link}, {94, 7}, {98, kind}}, parents);
  };
  // Kind S goes by way of file 3: its record 1 holds the unprintable "S\1", shown as Bad Field,
  // and links to NUT, which links to record 2 of file 1, IN2. Kind M takes the same link 1
  // straight to file 1 and so finds IN1.
  EXPECT_EQ(box("S", 1), "    Box:    7: S/N.:Bad Field: Item:NUT: Inv. No.:IN2:");
  EXPECT_EQ(box("D", 1), "    Box:    7: Item:NUT: Inv. No.:IN2:");
  EXPECT_EQ(box("M", 1), "    Box:    7: Inv. No.:IN1:");
  EXPECT_EQ(box("X", 1), "    Box:    7:");
  EXPECT_EQ(box("M", 0), "    Box:    7:");
  EXPECT_EQ(box("M", 11), "    Box:    7:");
  std::filesystem::remove("DATA/KVBL0101.DAT");
  EXPECT_EQ(box("D", 1, Result::not_found), "    Box:    7: Item:NUT:");
}

TEST_F(RecordIdentityTest, ShowsOneOfTwoUnrelatedParents) {
  install(Application::kvpr,
          "file 1\n fields 5:L 16:T2\nfile 11\n fields 260:J\n"
          "file 16\n fields 5:L 294:Y1 304:I\nfile 5\n fields 6:L\n");
  add(1, {{5, 1}, {16, "E1"}});
  add(11, {{260, 1}});
  // The byte FE is read as signed, hence -2. Field 304 picks the file that link 1 leads into: 1
  // gives E1, 11 gives the date in file 11.
  EXPECT_EQ(identify_new(16, {{5, 1}, {294, "\xFE"}, {304, 1}}), "    Ded. No.:-2: Empl. No.:E1:");
  EXPECT_EQ(identify_new(16, {{5, 1}, {304, 11}}), "    Ded. No.:0: W.O./Cst Ctr:01/01/00:");
  EXPECT_EQ(identify_new(5, {}), "    Pay Code:    1:");
}

TEST_F(RecordIdentityTest, AWorkOrderDetailGoesUpFromTheFunctionItNames) {
  install(Application::kvjc,
          "file 1\n fields 34:T3\nfile 6\n fields 5:L 95:I\nfile 8\n fields 5:L 95:I\n"
          "file 10\n fields 5:L 8:Y1 189:I\n");
  add(1, {{34, "WO1"}});
  add(6, {{5, 1}, {95, 61}});
  add(8, {{5, 1}, {95, 81}});
  const auto detail = [&](char kind) {
    return identify_new(10, {{5, 1}, {8, std::string(1, kind)}, {189, 3}});
  };
  // Link 1 is the same for all four kinds. Kind 8 stops at its function, while kind 6 goes on to
  // the work order.
  EXPECT_EQ(detail(8), "    Det.Type:    3: Func. No.:   81:");
  EXPECT_EQ(detail(6), "    Det.Type:    3: Func. No.:   61: W.O. No.:WO1:");
  EXPECT_EQ(detail(1), "    Det.Type:    3: W.O. No.:WO1:");
  EXPECT_EQ(detail(2), "    Det.Type:    3:");
}

TEST_F(RecordIdentityTest, AnAccountNumberHasThreePartsOfWhichTwoMayBeBlank) {
  company = {Application::kvgl, "01"};
  install_company(kLedger);
  add(1, {{5, "100"}, {6, "20"}, {7, "30"}});
  EXPECT_EQ(identify_new(2, {}), "     COA No.:1002030:");

  add(1, {{5, "200"}});
  add(1, {{6, "20"}});
  OpenFile file;
  FileDictionary dictionary;
  ASSERT_OK(open_file_dictionary(kLedger, OpenMode::shared, file, dictionary));
  ErrorTally tally;
  ASSERT_OK(check_data_file({company, 1}, dictionary, {}, tally).result);
  EXPECT_EQ(tally.deletes, 1);
}

}  // namespace
}  // namespace korvo::test
