#include "core/records/operations.h"

#include "support/company.h"

namespace korvo::test {
namespace {

using Operations = SiteTest;

TEST_F(Operations, ShippedTemplatesOpenAndTakeRecords) {
  install_company(kReceivables);
  add_record(open_file(kReceivables, 1), {{18, "A1"}, {19, "Anvil Works"}});
  EXPECT_EQ(read_records(kReceivables, 1).at(1).at(19), FieldValue("Anvil Works"));
  EXPECT_TRUE(is_sound(kReceivables, 1));
}

}  // namespace
}  // namespace korvo::test
