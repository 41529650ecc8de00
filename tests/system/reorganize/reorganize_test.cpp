/*
 * Runs the reorganize utility on a customer master whose first key is marked beforehand, and reads
 * the marks back to see how far a rebuild went. "YN" means the mark is still there and "NN" that
 * the rebuild has cleared it. The tests cover refused entries, the pause key, and the offer to
 * rebuild in place.
 */
#include "support/customers.h"

namespace korvo::test {
namespace {

class ReorganizeProgram : public CustomersTest {
 protected:
  ReorganizeProgram() { patch(kKeyBase + 28, "Y"); }
};

TEST_F(ReorganizeProgram, ListsTheMastersRefusesOtherEntriesAndRebuildsTheOneChosen) {
  Terminal terminal(launch_utility(12));
  ASSERT_TRUE(enter(terminal, {"R", "KQRM"}));
  EXPECT_TRUE(terminal.shows("Invalid entry")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"KVAR", "09"}));
  EXPECT_TRUE(terminal.shows("KVAR09DS.DAT")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"", "01"}));
  EXPECT_TRUE(terminal.shows("01-Customers")) << terminal.picture();
  EXPECT_TRUE(terminal.shows("By Name-Key:03"));
  EXPECT_FALSE(terminal.shows("Notes"));
  for (const char* refused : {"2", "7", "99"}) {
    ASSERT_TRUE(enter(terminal, {refused}));
    EXPECT_TRUE(terminal.shows("Invalid entry")) << refused;
  }
  ASSERT_TRUE(enter(terminal, {"1", "N"}));
  // Answering N must leave the mark as it was, so the rebuild that follows still has work to do.
  EXPECT_EQ(key_states(), "YN");
  ASSERT_TRUE(enter(terminal, {"R", "", "", "1", "Y"}));
  expect_customers_whole();
}

TEST_F(ReorganizeProgram, PausesAndThenAbortsOrContinues) {
  Terminal terminal(launch_utility(12));
  // Aborting comes first and leaves the mark standing, so the second pass starts from the same
  // state without patching it again.
  for (const auto& [choice, states] : {std::pair{"a", "YN"}, {"c", "NN"}}) {
    ASSERT_TRUE(enter(terminal, {"R", "", ""}));
    ASSERT_TRUE(terminal.press("Y" + kEnter + "s"));
    EXPECT_TRUE(terminal.shows("Reorganize Files for KVAR   Company Number 01"));
    ASSERT_TRUE(terminal.shows("Select- Continue,Abort:")) << terminal.picture();
    ASSERT_TRUE(terminal.press(choice));
    EXPECT_EQ(key_states(), states);
  }
}

TEST_F(ReorganizeProgram, TwoExclamationMarksTurnThePauseKeyOffForTheRestOfTheProgram) {
  Terminal terminal(launch_utility(12));
  for (const char* keys : {"!!s", "s"}) {
    SCOPED_TRACE(keys);
    // The first pass clears the mark, so it is set again; otherwise "NN" would prove nothing in
    // the second pass, which types no exclamation marks.
    patch(kKeyBase + 28, "Y");
    ASSERT_TRUE(enter(terminal, {"R", "", ""}));
    ASSERT_TRUE(terminal.press("Y" + kEnter + keys));
    EXPECT_FALSE(terminal.shows("Select- Continue,Abort:")) << terminal.picture();
    EXPECT_EQ(key_states(), "NN");
    // The 's' that went unheeded has been typed into the select line.
    ASSERT_TRUE(terminal.row_shows(22, "Select- Quit,Reorganize:S")) << terminal.picture();
    // Removes the stray S, so that the next pass types its R into an empty field.
    ASSERT_TRUE(terminal.press(kBackspace));
  }
}

TEST_F(ReorganizeProgram, OffersTheRebuildInPlaceWhenThereIsNoRoom) {
  // No plain file can be created under this name while the directory is there, and that brings up
  // the offer to rebuild in place. X is refused first, then C carries it out.
  std::filesystem::create_directory("DATA/KVAR0102.KEY");
  Terminal terminal(launch_utility(12));
  ASSERT_TRUE(enter(terminal, {"R", "", "", "Y"}));
  EXPECT_TRUE(terminal.shows("5632")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"", "X"}));
  EXPECT_TRUE(terminal.shows("Master File Number 1 :  Total Records = 60  Records Used = 40"));
  EXPECT_TRUE(terminal.shows("Invalid entry")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"C"}));
  expect_customers_whole();
}

}  // namespace
}  // namespace korvo::test
