// The shared selection and the access codes.
#include "runtime/authorization.h"
#include "runtime/selection.h"
#include "support/company.h"
#include "support/console.h"
#include "terminal/entry/keys.h"

namespace korvo::test {
namespace {

using testing::HasSubstr;
using Dialogue = ConsoleTest;

TEST_F(Dialogue, SelectionRefusesWhatWouldChangeAPath) {
  install_company(kLedger);
  CompanyId selection;
  // Queues all the keys before the form runs, so a refused entry must leave the form waiting at
  // the same step for the next one. `selection` is shared by the calls.
  const auto select = [&](const std::string& keys, CompanyRule rule) {
    FormEnd end{};
    type(keys);
    show([&] {
      end = run_form({application_step(selection, help(8, 1)),
                      company_step(selection, help(8, 2), {.rule = rule})});
    });
    return end == FormEnd::completed ? selection.application + selection.company : "backed out";
  };
  // The empty entry, `../x`, `A:` and `K*` are refused in turn. Then `kvgl` is taken as capitals,
  // and Enter alone accepts company 01.
  EXPECT_EQ(select("\r../x\rA:\rK*\rkvgl\r\r", CompanyRule::letters_or_digits), "KVGL01");
  EXPECT_EQ(select("kvar\r00\r1\r1-\r1a\r", CompanyRule::letters_or_digits), "KVAR1A");
  EXPECT_EQ(select("all\r..\r\\1\r0\r00\r", CompanyRule::two_characters), "ALL00");
  EXPECT_EQ(select("kvgl\r" + kUp + kTab, CompanyRule::not_master), "backed out");
}

TEST_F(Dialogue, AnAccessCodeLetsInOnlyWhoKnowsIt) {
  install_company(kLedger);
  std::string dictionary = site.read("USER/KVGL01DS.DAT");
  // Sets byte 432 + 202 + 1 = 635 of the file, after which index 101 asks for the code 1.
  dictionary[2 * 216 + 2 * 101 + 1] = 1;
  site.write("USER/KVGL01DS.DAT", dictionary);
  const auto check = [&](const std::string& keys, int index = 101) {
    Result result{};
    type(keys);
    show([&] { result = check_program_authorization(kLedger, index); });
    return result;
  };
  // 65537 is 65536 + 1, so a code cut down to sixteen bits would pass for 1.
  EXPECT_EQ(check("65537\r"), Result::access_refused);
  // Only the first five digits count: 00001 is the code, and 999 is left out.
  EXPECT_OK(check("00001999\r"));
  EXPECT_OK(check("2" + kBackspace + "1\r"));
  EXPECT_EQ(screen.row(22), "Purge Selected.");
  EXPECT_OK(check("", 5));
  EXPECT_EQ(check("", 108), Result::access_refused);

  OpenFile held;
  ASSERT_OK(open_record_file("USER/KVGL01DS.DAT", OpenMode::exclusive, held));
  // Answers the message about the locked file, which would otherwise wait for a key.
  push_back_key(' ');
  // Starts as true so that the check below fails unless `authorize` really refuses: codes that
  // cannot be read must not let anyone in.
  bool allowed = true;
  EXPECT_THAT(show([&] { allowed = authorize(kLedger, 5); }), HasSubstr("KVGL01DS.DAT"));
  EXPECT_FALSE(allowed);
  EXPECT_TRUE(authorize({"KVGL", "02"}, 5)) << "a company that does not exist has no codes";
}

}  // namespace
}  // namespace korvo::test
