// A company whose data file lies on a disk mounted read-only, as a snapshot or a write-protected
// archive does: what only reads it runs to its end, and what would write it says why it can't.

#include "commit_runs.h"
#include "support/read_only_disk.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;

const std::string kCustomers = "DATA/KVAR0101.DAT";

class AFileOnAReadOnlyDisk : public CommitRuns {
 protected:
  /// Customers C1 to C3, the first deleted, so that a shrink has something to do.
  AFileOnAReadOnlyDisk() {
    define_stations();
    install_with_customers(kReceivables, 1);
  }

  /// Types `keys`, and Enter at every stop after them, until the program is back at its select
  /// line; returns the screen at each stop.
  static std::string run_through(const Launch& program, const std::string& keys) {
    Terminal terminal(program);
    terminal.type(keys);
    EXPECT_TRUE(terminal.settle());
    std::string screens = terminal.picture();
    for (int stop = 0; stop < 40 && !terminal.row_shows(22, "Select- Quit"); ++stop) {
      EXPECT_TRUE(terminal.press(kEnter));
      screens += terminal.picture();
    }
    return screens;
  }

  ReadOnlyDisk disk;
};

TEST_F(AFileOnAReadOnlyDisk, IsBackedUpAndDiagnosedButNeverWritten) {
  if (!disk.refusal().empty()) GTEST_SKIP() << "a read-only mount needs root: " << disk.refusal();
  fs::copy_file(kCustomers, disk.writable("KVAR0101.DAT"));
  fs::remove(kCustomers);
  fs::create_symlink(disk.path("KVAR0101.DAT"), kCustomers);
  const Files before = files();

  const std::string backup = run_through(launch_utility(13), "B\rKVAR\r01\rA:\rA\rY\r");
  EXPECT_THAT(backup, testing::HasSubstr("Backup Process Complete"));
  EXPECT_TRUE(fs::exists("FLOPPY/KVAR0101.KVX"));

  const std::string diagnosis = run_through(launch("KVFX0002.EXE"), "D\rKVAR\r01\rA\rS\rS\r");
  EXPECT_THAT(diagnosis, testing::HasSubstr("File(s) were Diagnosed. (0 Error(s) )"));
  EXPECT_THAT(diagnosis, testing::Not(testing::HasSubstr("in use")));

  // The message names the disk to mount for writing, and the link that leads there.
  const std::string link = "DATA/KVAR0101.DAT -> " + disk.path("KVAR0101.DAT");
  const std::string mount =
      "on the disk mounted at " + fs::path(disk.path(".")).parent_path().string();
  const auto expect_refused = [&](const std::string& screens, bool names_disk = true) {
    EXPECT_THAT(screens, testing::HasSubstr("on a read-only disk"));
    EXPECT_THAT(screens, testing::HasSubstr("KVAR0101.DAT"));
    if (names_disk) {
      EXPECT_THAT(screens, testing::HasSubstr(link.substr(0, 56)));
      EXPECT_THAT(screens, testing::HasSubstr(mount.substr(0, 56)));
    }
    EXPECT_THAT(screens, testing::Not(testing::HasSubstr("in use")));
    for (const char* success : {"Done.", "Complete"})
      EXPECT_THAT(screens, testing::Not(testing::HasSubstr(success)));
    EXPECT_EQ(files(), before) << differences(files(), before, before);
    EXPECT_TRUE(fs::is_symlink(kCustomers));
  };
  {
    SCOPED_TRACE("Shrink");
    expect_refused(run_through(launch("KVFX0002.EXE"), "S\rKVAR\r01\r1\rY\r"));
  }
  {
    SCOPED_TRACE("Restore");
    expect_refused(run_through(launch_utility(13), "R\rKVAR\r01\rA:\rA\rY\r"), false);
  }
  {
    SCOPED_TRACE("Initialize");
    expect_refused(run_through(launch_utility(8), "I\rKVAR\r01\rY\r"));
  }
}

}  // namespace
}  // namespace korvo::test
