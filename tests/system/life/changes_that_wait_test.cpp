// A shrink with dependents whose commit waits, or cannot be judged, as whole programs at several
// stations meet it.

#include "commit_runs.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;

constexpr int kOtherStation = 5;

/// What each program types for a company of KVAR.
std::string shrink_keys(const CompanyId& id) { return "S\rKVAR\r" + id.company + "\r1\rY\r"; }
std::string backup_keys(const CompanyId& id) { return "B\rKVAR\r" + id.company + "\rA:\rA\rY\r\r"; }
std::string restore_keys(const CompanyId& id) {
  return "R\rKVAR\r" + id.company + "\rA:\rA\rY\r\r";
}

class ChangesThatWait : public CommitRuns {
 protected:
  ChangesThatWait() { define_stations(); }

  /// Customers C1 to C3, the first deleted, and an invoice of C3's, which a shrink moves to 2.
  static void install_shrinkable(const CompanyId& id) {
    install_company(id);
    const OpenFile customers = open_file(id, 1);
    for (const char* number : {"C1", "C2", "C3"}) add_record(customers, {{18, number}});
    ASSERT_OK(delete_data_record(1, customers));
    add_record(open_file(id, 6), {{69, 3}, {72, "INV3"}});
  }

  Launch on_station(Launch program, int console) const {
    program.environment["TERMNO"] = std::to_string(console);
    return program;
  }

  Operation shrink_of(const CompanyId& id, int console = 0) const {
    return {.program = on_station(launch("KVFX0002.EXE"), console), .keys = shrink_keys(id)};
  }

  /// Runs the utility with `keys` to its end; false unless it shows `text` then.
  testing::AssertionResult run_utility(int program, const std::string& keys,
                                       std::string_view text) {
    Terminal terminal(launch_utility(program));
    terminal.type(keys);
    if (auto settled = terminal.settle(); !settled) return settled;
    if (terminal.shows(text)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << terminal.picture();
  }

  /// Runs the change whole, then again from the same files until `where` in its commit, where it
  /// is killed. Returns the files after the whole run.
  Files killed_after_whole_run(const Operation& change,
                               CallPoint (*where)(const std::vector<CallPoint>&)) {
    const Files before = files();
    const std::vector<CallPoint> points = run_whole(change);
    const Files after = files();
    put_back(before);
    kill_at(change, where(points));
    return after;
  }

  static CallPoint second_rename(const std::vector<CallPoint>& points) {
    return find_point(points, "rename", 2);
  }

  /// A change killed at its second rename, whose work files were then deleted by hand: it can be
  /// neither finished nor undone.
  Files strand(const Operation& change) {
    std::ignore = killed_after_whole_run(change, second_rename);
    for (const char* folder : {"USER", "DATA"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.ends_with(".NEW") || name.starts_with("WORK")) fs::remove(entry.path());
      }
    }
    const Files half_done = files();
    EXPECT_TRUE(half_done.contains("USER/COMMIT00.REC"));
    return half_done;
  }
};

// Every program is told of a change that cannot be judged and kept off the company's files, also
// at another station than the one whose record it is, until a restore from the backup puts the
// company back and clears the record.
TEST_F(ChangesThatWait, AChangeThatCannotBeFinishedKeepsTheCompanyFromUseUntilARestore) {
  install_shrinkable(kReceivables);
  ASSERT_TRUE(run_utility(13, backup_keys(kReceivables), "Backup Process Complete"));
  const Files backed_up = files();
  ASSERT_TRUE(run_utility(13, restore_keys(kReceivables), "Restoration Process Complete"));
  const Files restored = files();  // The key parts are left to be rebuilt.
  put_back(backed_up);

  const Files half_done = strand(shrink_of(kReceivables));
  {
    Terminal terminal(launch("KORVO.EXE"));
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows("was cut short")) << terminal.picture();
  }
  {
    const Operation shrink = shrink_of(kReceivables, kOtherStation);
    Terminal terminal(shrink.program);
    terminal.type(shrink.keys);
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows("was cut short")) << terminal.picture();
    EXPECT_FALSE(terminal.shows("Done.")) << terminal.picture();
  }
  EXPECT_EQ(files(), half_done) << differences(files(), half_done, half_done);

  ASSERT_TRUE(run_utility(13, restore_keys(kReceivables), "Restoration Process Complete"));
  EXPECT_FALSE(fs::exists("USER/COMMIT00.REC"));
  EXPECT_EQ(files(), restored) << differences(files(), restored, restored);
  start_any_program();
}

}  // namespace
}  // namespace korvo::test
