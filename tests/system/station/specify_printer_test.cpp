/*
 * Defines printers through the utility and reads their records back from the configuration file.
 * Codes are entered one byte at a time for a mode, first those that switch it on and then those
 * that switch it off. A save goes to one printer or, if confirmed once more, to all of them. The
 * tests also cover abandoned entries, a failed write and a file held by someone else.
 */
#include "core/records/record_file.h"
#include "station_site.h"

namespace korvo::test {
namespace {

class SpecifyPrinter : public StationSite {
 protected:
  // One leading record and 32 stations come first, which puts printer 0 at record 33.
  PrinterRecord printer(int number) const { return record<PrinterRecord>(33 + number); }
};

TEST_F(SpecifyPrinter, SavesOnePrinterOrAllAndNothingUnconfirmed) {
  Terminal terminal(launch_utility(3));
  ASSERT_TRUE(enter(terminal, {"6"}));
  EXPECT_TRUE(terminal.row_shows(23, "Invalid entry"));
  // The step up goes back to the second code, so $ff replaces the 2 and the sequence becomes 1,
  // 0xFF. The @ then moves on to the off codes.
  ASSERT_TRUE(enter(terminal, {"5", "Office", "x", "9", "", "", "1", "2", kUp + "$ff", "@"}));
  ASSERT_TRUE(terminal.press(kUp));
  EXPECT_TRUE(terminal.shows("On Codes for Mode 9"));
  ASSERT_TRUE(enter(terminal, {"@"}));
  // Fifteen codes fill the slot completely, so the next question comes without an @ to end the
  // sequence.
  for (int code = 0; code < 15; ++code) ASSERT_TRUE(enter(terminal, {",z"}));
  ASSERT_TRUE(enter(terminal, {"y", ""}));
  EXPECT_TRUE(terminal.row_shows(9, "5  │Office")) << terminal.picture();
  EXPECT_EQ(printer(5).on_codes[9].view(), "\1\xFF");
  EXPECT_EQ(printer(5).off_codes[9].view(), "zzzzzzzzzzzzzzz");
  EXPECT_EQ(printer(4).name.view(), "");

  const std::string before = site.read("USER/UTCONFIG.DAT");
  ASSERT_TRUE(enter(terminal, {"5", "Dropped", "9", "", "", ".", "q"}));
  ASSERT_TRUE(enter(terminal, {"5", "Dropped", "9", "", ""}));
  ASSERT_TRUE(terminal.press(kUp));
  EXPECT_TRUE(site.read("USER/UTCONFIG.DAT") == before);

  // Empty answers keep what is stored, and the dot at the second code cuts off the 0xFF. The
  // second y extends the save to all printers, which is why printer 31 changes too.
  ASSERT_TRUE(enter(terminal, {"5", "", "9", "", "", "", ".", "@", "y", "y"}));
  EXPECT_EQ(printer(31).name.view(), "Office");
  EXPECT_EQ(printer(31).on_codes[9].view(), "\1");
}

TEST_F(SpecifyPrinter, ShowsAFailedWriteAndGoesOn) {
  Launch limited = launch_utility(3);
  // Printer 0 begins exactly at this limit, so not even the first byte of its record can be
  // written. The list must go on showing it as undefined.
  limited.file_size_limit = 33 * kRecordLength;
  Terminal terminal(limited);
  ASSERT_TRUE(enter(terminal, {"0", "Lost", "0", "", "", ".", ".", "y", "n"}));
  EXPECT_TRUE(terminal.shows("The disk is full")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  EXPECT_TRUE(terminal.row_shows(4, "0  │UNDEFINED")) << terminal.picture();
}

TEST_F(SpecifyPrinter, EveryFieldHasHelp) {
  Terminal terminal(launch_utility(3));
  const std::pair<std::string, std::string> topics[] = {
      {"", "Enter the number of a printer"},
      {"0\r", "by which people will know this printer"},
      {"\r", "print mode whose codes"},
      {"1\r\r\r", "one code from the printer's manual"},
      {".\r.\ry\r", "saves this definition for this printer only"},
  };
  for (const auto& [keys, text] : topics) {
    // Nothing steps back between topics, so each set of keys continues from the question where the
    // previous one stopped.
    ASSERT_TRUE(terminal.press(keys + kF1));
    EXPECT_TRUE(terminal.shows(text)) << terminal.picture();
    ASSERT_TRUE(terminal.press(kEscape));
  }
}

TEST_F(SpecifyPrinter, ReturnsToTheMenuWhenTheFileIsHeld) {
  Terminal terminal(launch_utility(0));
  ASSERT_TRUE(terminal.settle());
  OpenFile held;
  // The file is taken after the menu has settled, so that utility 3 meets the hold and not the
  // start of the menu.
  ASSERT_OK(open_record_file(config_file(), OpenMode::shared, held));
  ASSERT_TRUE(enter(terminal, {"3"}));
  EXPECT_TRUE(terminal.shows("The file is in use")) << terminal.picture();
  ASSERT_TRUE(terminal.press(kEnter));
  EXPECT_TRUE(terminal.shows("3=Specify Printer")) << terminal.picture();
}

}  // namespace
}  // namespace korvo::test
