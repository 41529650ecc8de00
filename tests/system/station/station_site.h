/*
 * Launches the station program for its tests and reads fixed-length records out of the site's
 * files; console n has record n + 1, after a leading record.
 */
#pragma once

#include "support/site.h"

namespace korvo::test {

inline constexpr size_t kRecordLength = 810;

class StationSite : public SiteTest {
 protected:
  Launch specify_station() const { return launch("UTIL0002.EXE", {"UTIL0202.OVR"}); }

  template <class Layout>
  Layout record(size_t number, std::string_view file = "USER/UTCONFIG.DAT") const {
    return load<Layout>(text_bytes(site.read(file)).subspan(number * kRecordLength));
  }

  StationRecord station(int console) const { return record<StationRecord>(1 + console); }
};

}  // namespace korvo::test
