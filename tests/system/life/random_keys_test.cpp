// Random keys at each program, with its shipped texts sound and damaged: a message or an orderly
// end, never a crash, a hang or a terminal left raw. A program still at work at the end is asked
// to stop, as a shutdown would.

#include <csignal>
#include <random>

#include "support/company.h"

namespace korvo::test {
namespace {

const std::vector<std::string> kKeys = {
    "1", "2", "5",  "9",        "0",     "Q",    "q",    "S",    "Y",     "N", "A",   "P",
    "I", "R", "C",  "x",        "\r",    "\r",   "\r",   kEnter, kEscape, kUp, kDown, kLeft,
    kF1, kF2, kTab, kBackspace, kDelete, kCtrlC, "KVGL", "01",   "00",    " "};

constexpr int kPresses = 60;

std::string damaged(std::string bytes, std::mt19937& random) {
  if (random() % 3 == 0) return bytes.substr(0, random() % bytes.size());
  for (int n = 0; n < 24; ++n) bytes[random() % bytes.size()] = static_cast<char>(random());
  return bytes;
}

struct Visit {
  int program;          ///< Of the utilities; -1 for the main menu.
  const char* damaged;  ///< A shipped file, or none.
};

class RandomKeys : public SiteTest, public testing::WithParamInterface<unsigned> {
 protected:
  RandomKeys() { install_company(kLedger); }
};

TEST_P(RandomKeys, EndInOrderOrWaitForTheNextKey) {
  std::mt19937 random(GetParam());
  const Visit visits[] = {{-1, nullptr},
                          {-1, "FILES/UTMESSAG.DAT"},
                          {4, "FILES/UTILHELP.DAT"},
                          {-1, "USER/UTAPPLTB.DAT"},
                          {5, "USER/KVGL01DS.DAT"},
                          {6, "FILES/UTMESSAG.DAT"},
                          {6, "USER/KVGL01FR.DAT"},
                          {7, "USER/UTPATHTB.DAT"},
                          {8, "FILES/UTSCRNDF.DAT"},
                          {9, "USER/UTCONFIG.DAT"},
                          {11, "FILES/KVGL00PL.DAT"},
                          {12, "USER/KVGL01FR.DAT"},
                          {13, "USER/KVGL01DS.DAT"},
                          {14, "FILES/KVGL00FR.DAT"},
                          {99, "FILES/KVGL00DS.DAT"}};
  for (const Visit& run : visits) {
    SCOPED_TRACE("program " + std::to_string(run.program) + " seed " + std::to_string(GetParam()) +
                 (run.damaged ? std::string(" ") + run.damaged : ""));
    const std::string sound = run.damaged ? site.read(run.damaged) : "";
    if (run.damaged) site.write(run.damaged, damaged(sound, random));
    {
      Terminal terminal(run.program < 0 ? launch("KORVO.EXE") : launch_utility(run.program));
      for (int n = 0; n < kPresses && terminal.is_running(); ++n) {
        ASSERT_TRUE(terminal.press(kKeys[random() % kKeys.size()])) << terminal.picture();
      }
      if (terminal.is_running()) terminal.send_signal(SIGTERM);
      const int status = terminal.wait_for_exit();
      EXPECT_TRUE(status == 0 || status == 255) << "status " << status << '\n'
                                                << terminal.picture();
      EXPECT_TRUE(terminal.mode_is_as_found());
    }
    if (run.damaged) site.write(run.damaged, sound);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys, testing::Values(1u, 2u, 3u),
                         [](const auto& each) { return "Seed" + std::to_string(each.param); });

}  // namespace
}  // namespace korvo::test
