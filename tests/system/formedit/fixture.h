/*
 * Gives each format test a site where company 01 starts with an exact copy of the master layout
 * file, and lists what a layout file holds.
 */
#pragma once

#include "support/layouts.h"

namespace korvo::test {

class FormatEditorTest : public SiteTest {
 protected:
  static constexpr const char* kMaster = "FILES/KVAR00PL.DAT";
  static constexpr const char* kPath = "USER/KVAR01PL.DAT";
  static constexpr const char* kEditorMenu = "Quit,Section Mode,Edit Mode,Format Mode:";
  static constexpr const char* kMaintenanceMenu = "Quit,Copy,Delete,Update:";

  FormatEditorTest() { site.write(kPath, shipped); }

  Listing stored(std::string_view prefix = {}, const char* path = kPath) {
    return listing_of(layout_records(site.read(path)), prefix);
  }

  // Initialised before the constructor body writes it to kPath.
  const std::string shipped = site.read(kMaster);
};

}  // namespace korvo::test
