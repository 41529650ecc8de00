/*
 * Compiles layout source into a company's file on disk and reads it back through LayoutFile, so
 * that tests start from contents as open delivers them; arranged works on a copy.
 */
#pragma once

#include "formedit/file/layout_file.h"
#include "support/layouts.h"

namespace korvo::test {

class LayoutTest : public SiteTest {
 protected:
  static constexpr const char* kPath = "USER/KVAR01PL.DAT";
  inline static const CompanyId kCompany{"KVAR", "01"};

  LayoutContents contents_of(const std::string& source) {
    site.write(kPath, compile_layouts(source));
    LayoutFile file;
    EXPECT_OK(file.open(kCompany));
    return file.contents();
  }

  static LayoutContents arranged(LayoutContents contents) {
    contents.arrange();
    return contents;
  }
};

}  // namespace korvo::test
