// A shrink with dependents, a convert, a file-sizes save, a restore, an initialize of a company's
// files and the install of a company, each killed at every sync, rename and deletion of its commit
// of several files: once the next program has started, the company is all as it was or all
// changed, and nothing of the commit is left beside it.

#include "commit_runs.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;

class CommitsSurviveKills : public CommitRuns {
 protected:
  /// Each commit of the run, killed anywhere, leaves the site as it was before that commit or as
  /// it is after it.
  void expect_each_kill_leaves_all_or_nothing(const Operation& operation) {
    const Files before = files();
    const std::vector<CallPoint> points = run_whole(operation);
    const Files after = files();
    ASSERT_NE(before, after);
    ASSERT_GT(points.size(), 4U) << "the commit was not seen";
    commits = points.back().commit;

    // A kill at the deletion of a commit's record leaves that commit to be tidied up.
    std::vector<Files> states = {before};
    for (const CallPoint& point : points) {
      if (point.call != "unlink" || point.commit != std::ssize(states)) continue;
      put_back(before);
      states.push_back(killed_at(operation, point));
    }
    ASSERT_EQ(states.size(), points.back().commit + 1U);
    EXPECT_EQ(states.back(), after) << differences(states.back(), after, after);

    std::set<bool> outcomes;
    for (const CallPoint& point : points) {
      SCOPED_TRACE(point.call + " " + std::to_string(point.nth));
      put_back(before);
      const Files now = killed_at(operation, point);
      const Files& old = states[point.commit - 1];
      const Files& changed = states[point.commit];
      EXPECT_TRUE(now == old || now == changed) << differences(now, old, changed);
      outcomes.insert(now == changed);
    }
    EXPECT_EQ(outcomes.size(), 2U) << "some kill should leave it all new, and some all old";
  }

  int commits = 0;  ///< How many the last run watched whole made.
};

TEST_F(CommitsSurviveKills, AShrinkWithDependents) {
  define_stations();
  install_company(kReceivables);
  {
    const OpenFile customers = open_file(kReceivables, 1);
    for (const char* number : {"C1", "C2", "C3", "C4"}) add_record(customers, {{18, number}});
    ASSERT_OK(delete_data_record(2, customers));
  }
  {
    const OpenFile invoices = open_file(kReceivables, 6);
    for (const int customer : {3, 4, 1})
      add_record(invoices, {{69, customer}, {72, "INV" + std::to_string(customer)}});
  }
  const Operation shrink{.program = launch("KVFX0002.EXE"), .keys = "S\rKVAR\r01\r1\rY\r"};
  const Files before = files();
  expect_each_kill_leaves_all_or_nothing(shrink);

  // The last kill left it shrunk. Another shrink then finds the numbers as they should be, and
  // leaves nothing behind either.
  run_whole(shrink);
  std::vector<std::string> now, then;
  for (const auto& [name, bytes] : files()) now.push_back(name);
  for (const auto& [name, bytes] : before) then.push_back(name);
  EXPECT_EQ(now, then);
  std::vector<int32_t> customers;
  for (auto& [number, fields] : read_records(kReceivables, 6))
    customers.push_back(get<int32_t>(fields[69]));
  EXPECT_EQ(customers, (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(CommitsSurviveKills, AConvert) {
  install_convertible();
  expect_each_kill_leaves_all_or_nothing(
      {.program = launch_utility(10), .keys = "C\rKVAR\r01\rY\r"});
}

TEST_F(CommitsSurviveKills, AFileSizesSave) {
  install_company(kLedger,
                  "file 1 Accounts\n  fields 5:T20\nfile 2 Entries\n  fields 5:T20\n"
                  "number a Accounts answer=100 minimum=10 sizes=1\n"
                  "number b Entries answer=50 minimum=10 sizes=2\n");
  expect_each_kill_leaves_all_or_nothing(
      {.program = launch_utility(5), .keys = "S\rKVGL\r01\r300\r80\rY\r"});
}

TEST_F(CommitsSurviveKills, ARestore) {
  define_stations();
  install_company(kLedger,
                  "file 1 Accounts records=40\n  fields 5:T8 6:T20\n  key 2 primary 5\n"
                  "file 4 Entries records=20\n  fields 7:T16\n");
  const auto add = [](int count, const std::string& prefix) {
    for (int n = 1; n <= count; ++n) {
      add_record(open_file(kLedger, 1), {{5, prefix + std::to_string(n)}, {6, "Account"}});
      add_record(open_file(kLedger, 4), {{7, prefix + " entry"}});
    }
  };
  add(12, "A");
  fs::copy_file("FILES/KVGL00PL.DAT", "USER/KVGL01PL.DAT");
  {
    Terminal terminal(launch_utility(13));
    terminal.type("B\rKVGL\r01\rA:\rA\rY\r\r");
    ASSERT_TRUE(terminal.settle());
    ASSERT_TRUE(terminal.shows("Backup Process Complete")) << terminal.picture();
  }
  add(5, "L");
  {
    std::fstream layouts("USER/KVGL01PL.DAT", std::ios::binary | std::ios::in | std::ios::out);
    layouts.seekp(0x33);  // Into the title of the first layout.
    layouts.put('X');
  }
  // DS.DAT, FR.DAT, PL.DAT and both data files, all in one commit.
  expect_each_kill_leaves_all_or_nothing(
      {.program = launch_utility(13), .keys = "R\rKVGL\r01\rA:\rA\rY\r\r"});
  EXPECT_EQ(commits, 1);
}

TEST_F(CommitsSurviveKills, AnInitializeOfAllFiles) {
  install_company(kLedger,
                  "file 1 Accounts records=40\n  fields 5:T8 6:T20\n  key 2 primary 5\n"
                  "file 4 Entries records=20\n  fields 7:T16\n");
  add_record(open_file(kLedger, 1), {{5, "A1"}, {6, "Account"}});
  add_record(open_file(kLedger, 4), {{7, "An entry"}});
  expect_each_kill_leaves_all_or_nothing(
      {.program = launch_utility(8), .keys = "I\rKVGL\r01\rY\r"});
  EXPECT_EQ(commits, 1);
}

TEST_F(CommitsSurviveKills, AnInstallOfACompany) {
  const Operation install{.program = launch_utility(4),
                          .keys = "I\rKVGL\r01\rAcme Ltd\r\r\r\r\r\r\rDATA\rPROGS\rY\r"};
  // Once made, the folders have their path codes and the console has the company, as they will
  // after the install that is watched.
  run_whole(install);
  ASSERT_TRUE(fs::exists("USER/KVGL01DS.DAT"));
  for (const char* name : {"USER/KVGL01DS.DAT", "USER/KVGL01FR.DAT"}) fs::remove(name);
  expect_each_kill_leaves_all_or_nothing(install);
  EXPECT_EQ(commits, 1);
}

}  // namespace
}  // namespace korvo::test
