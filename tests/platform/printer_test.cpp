#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness/scratch.h"

namespace korvo::host {
namespace {

class Printing : public testing::Test {
 protected:
  Status print(std::string_view device, std::string_view bytes) {
    if (Status status = printer.open(device); !status.ok()) return status;
    // The status of the write is dropped on purpose: `close` must report a job that failed at any
    // point, and the tests that call `print` rely on it.
    static_cast<void>(printer.write(bytes));
    return printer.close();
  }

  /// More than a pipe holds.
  const std::string long_report = std::string(300'000, 'x');

  // Must stay ahead of the variables below, whose initial values use its path. It comes first on
  // PATH so that a scripted `lp` is found before an installed one.
  test::ScratchFolder folder;
  test::ScratchVariable path{"PATH", folder.path() + ":/usr/bin:/bin"};
  test::ScratchVariable lpt1{"LPT1", folder.path("out")};
  Printer printer;
};

TEST_F(Printing, AppendsToAPathOneJobAtATime) {
  EXPECT_TRUE(print("LPT1", "first\f").ok());
  Printer other;
  ASSERT_TRUE(other.open("LPT1").ok());
  EXPECT_EQ(print("LPT1", "refused"), Status(kInUse));
  EXPECT_TRUE(other.close().ok());
  EXPECT_TRUE(print("LPT1", "second").ok());
  EXPECT_EQ(folder.read("out"), "first\fsecond");
}

TEST_F(Printing, AMissingPortIsNotCreatedAndAFullDeviceFailsTheJob) {
  // With no variable set, LPT99 stands for /dev/lp98, one less than its number.
  EXPECT_FALSE(printer.open("LPT99").ok());
  EXPECT_FALSE(std::filesystem::exists("/dev/lp98"));
  lpt1.set("/dev/full");
  EXPECT_EQ(print("LPT1", "lost"), Status(std::errc::no_space_on_device));
}

TEST_F(Printing, AFifoNeedsItsReaderToTheEnd) {
  ASSERT_EQ(mkfifo(folder.path("out").c_str(), 0600), 0);
  EXPECT_EQ(printer.open("LPT1"), Status(kInUse));
  // Without O_NONBLOCK this open would wait for a writer that does not exist yet.
  const int reader = open(folder.path("out").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_TRUE(printer.open("LPT1").ok());
  close(reader);
  EXPECT_EQ(printer.write("lost"), Status(std::errc::broken_pipe));
}

TEST_F(Printing, SpoolsThroughLpWithoutAShell) {
  folder.write_script("lp", R"(cd "${0%/*}"; echo "$#:$*" >words; cat >job)");
  lpt1.set("lp:front $(office);");
  // Two arguments arrive, `-d` and the whole destination. A shell would have split it at the space
  // and run `office`.
  EXPECT_TRUE(print("LPT1", long_report).ok());
  EXPECT_EQ(folder.read("words"), "2:-d front $(office);\n");
  // Compared inside EXPECT_TRUE so that a failure does not print 300,000 characters.
  EXPECT_TRUE(folder.read("job") == long_report);

  const test::ScratchVariable prn7("PRN7", std::nullopt);
  EXPECT_TRUE(print("PRN7", "page").ok());
  EXPECT_EQ(folder.read("words"), "0:\n");

  lpt1.set("lp:-i7");
  EXPECT_FALSE(printer.open("LPT1").ok());
}

TEST_F(Printing, EveryFailureOfTheSpoolerFailsTheJob) {
  lpt1.set("lp:front");
  // The spooler reads everything and fails, succeeds without reading, or dies by a signal. The
  // second case needs the long report: a short one would fit in the pipe and seem delivered.
  for (const char* commands : {"cat; exit 1", "exit 0", "cat; kill -PIPE $$"}) {
    folder.write_script("lp", commands);
    EXPECT_FALSE(print("LPT1", long_report).ok()) << commands;
  }
  path.set(folder.path("empty"));
  EXPECT_FALSE(printer.open("LPT1").ok());
}

}  // namespace
}  // namespace korvo::host
