#include "platform/files/commit_record.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "harness/scratch.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;
using host::CommitEntry;
using host::CommitRecord;
using host::Verdict;

/// A commit of S/A and S/B, whose new contents wait in S/A.NEW and S/B.NEW, recorded in S/REC. The
/// names are relative, as a site with relative folders names them, and the test runs in SCRATCH.
class CommitRecordTest : public testing::Test {
 protected:
  CommitRecordTest() {
    fs::current_path(folder.path());
    for (const char* name : {"A", "B"}) {
      folder.write(std::string("S/") + name, std::string("old ") + name);
      entries.push_back(work_file(name, std::string("new ") + name));
    }
    site.folders = {"S/"};
    site.names_work_file = [](std::string_view work, std::string_view target) {
      return work == std::string(target) + ".NEW";
    };
  }
  ~CommitRecordTest() override { fs::current_path(previous_); }

  /// The entry of a work file that is there.
  static CommitEntry entry_of(const std::string& work, const std::string& target) {
    CommitEntry entry{.work = work, .target = target};
    const int descriptor = ::open(entry.work.c_str(), O_RDONLY);
    EXPECT_TRUE(host::measure_contents(descriptor, entry.size, entry.digest).ok());
    ::close(descriptor);
    return entry;
  }

  /// Writes S/<name>.NEW and gives its entry.
  CommitEntry work_file(const std::string& name, const std::string& bytes) const {
    folder.write("S/" + name + ".NEW", bytes);
    return entry_of("S/" + name + ".NEW", "S/" + name);
  }

  /// The record as a process that ended at that point left it.
  void record(bool complete, bool first_renamed = false) {
    CommitRecord record;
    ASSERT_TRUE(record.begin("S/REC", entries, {}, nullptr).ok());
    if (complete) {
      ASSERT_TRUE(record.complete(std::array{std::string("S/")}).ok());
    }
    if (first_renamed) fs::rename(entries[0].work, entries[0].target);
    record.keep();
  }

  Verdict recover() {
    EXPECT_TRUE(host::recover_commit("S/REC", site, recovery).ok());
    return recovery.verdict;
  }

  std::string contents(const std::string& root = "S/") const {
    return folder.read(root + "A") + ", " + folder.read(root + "B");
  }

  std::vector<std::string> listing(const std::string& root = "S") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path(root)))
      names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
  }

  ScratchFolder folder;
  fs::path previous_ = fs::current_path();
  std::vector<CommitEntry> entries;
  host::Site site;
  host::Recovery recovery;
};

const std::vector<std::string> kJustTheTargets = {"A", "B"};

TEST_F(CommitRecordTest, ACompleteRecordPutsEveryFileInPlaceAndAnIncompleteOneNone) {
  for (const bool first_renamed : {false, true}) {
    record(true, first_renamed);
    EXPECT_EQ(recover(), Verdict::finished);
    EXPECT_EQ(contents(), "new A, new B");
    EXPECT_EQ(listing(), kJustTheTargets);
    entries = {work_file("A", "new A"), work_file("B", "new B")};
  }
  folder.write("S/A", "old A");
  folder.write("S/B", "old B");
  record(false);
  EXPECT_EQ(recover(), Verdict::finished);
  EXPECT_EQ(contents(), "old A, old B");
  EXPECT_EQ(listing(), kJustTheTargets);
}

TEST_F(CommitRecordTest, ARecordCutShortAnywhereIsUndone) {
  record(true);
  const std::string whole = folder.read("S/REC");
  for (size_t length = 0; length < whole.size(); length += 7) {
    SCOPED_TRACE(length);
    folder.write("S/REC", whole.substr(0, length));
    EXPECT_EQ(recover(), Verdict::finished);
    EXPECT_EQ(contents(), "old A, old B");
    EXPECT_FALSE(fs::exists("S/REC"));
    entries = {work_file("A", "new A"), work_file("B", "new B")};
  }
}

TEST_F(CommitRecordTest, ACommitWhoseProcessRunsIsLeftAlone) {
  CommitRecord running;
  ASSERT_TRUE(running.begin("S/REC", entries, {}, nullptr).ok());
  ASSERT_TRUE(running.complete(std::array{std::string("S/")}).ok());
  EXPECT_EQ(recover(), Verdict::live);
  EXPECT_EQ(contents(), "old A, old B");
  CommitRecord second;
  EXPECT_EQ(second.begin("S/REC", entries, {}, nullptr), host::kCommitting);
  ASSERT_TRUE(running.remove().ok());
}

// Until every target can be taken, none is replaced, and each that waits is named.
TEST_F(CommitRecordTest, AHeldTargetKeepsEveryFileWaitingUntilItIsFree) {
  record(true);
  {
    host::File held;
    ASSERT_TRUE(held.open("S/B", host::Sharing::shared).ok());
    EXPECT_EQ(recover(), Verdict::held);
    EXPECT_EQ(recovery.named, (std::vector<std::string>{"S/A", "S/B"}));
    EXPECT_EQ(contents(), "old A, old B");
  }
  EXPECT_EQ(recover(), Verdict::finished);
  EXPECT_EQ(contents(), "new A, new B");
  EXPECT_FALSE(fs::exists("S/REC"));
}

// What a crash may have done to the site before the next program starts. A recovery judges the
// files by their contents alone.
TEST_F(CommitRecordTest, TheRecoveryJudgesWhatItFindsOnTheDisk) {
  const auto rewrite = [](const std::string& name) {  // The same bytes under another inode.
    fs::copy_file(name, name + ".COPY");
    fs::rename(name + ".COPY", name);
  };
  struct Case {
    const char* crash;
    std::function<void()> after;
    Verdict verdict;
    const char* contents;
    std::vector<std::string> left;
    std::vector<std::string> named{};  ///< The files that cannot be judged.
    const char* root = "";             ///< Where the site is found afterwards.
  };
  const auto edit = [](const char* name, const char* bytes) {
    return [=] { std::ofstream(name) << bytes; };
  };
  const std::vector<std::string> kLeftAsFound = {"A", "B", "B.NEW", "REC"};
  const std::vector<Case> cases = {
      {"the disk came back renumbered",
       [&] {
         for (const char* name : {"S/A", "S/A.NEW", "S/B", "S/B.NEW"}) {
           if (fs::exists(name)) rewrite(name);
         }
       },
       Verdict::finished, "new A, new B", kJustTheTargets},
      {"the site was moved",
       [] {
         fs::create_directory("M");
         fs::rename("S", "M/S");
         fs::current_path("M");
       },
       Verdict::finished,
       "new A, new B",
       kJustTheTargets,
       {},
       "M/"},
      {"the work files were deleted by hand",
       [] { fs::remove("S/B.NEW"); },
       Verdict::stranded,
       "new A, old B",
       {"A", "B", "REC"},
       {"S/B"}},
      {"a work file was written again",
       edit("S/B.NEW", "other B"),
       Verdict::stranded,
       "new A, old B",
       kLeftAsFound,
       {"S/B"}},
      {"a finished file was changed by hand",
       edit("S/A", "edited A"),
       Verdict::stranded,
       "edited A, old B",
       kLeftAsFound,
       {"S/A"}},
  };

  for (const Case& each : cases) {
    SCOPED_TRACE(each.crash);
    fs::remove_all("S");
    fs::remove_all("M");
    folder.write("S/A", "old A");
    folder.write("S/B", "old B");
    entries = {work_file("A", "new A"), work_file("B", "new B")};
    record(true, true);
    each.after();
    EXPECT_EQ(recover(), each.verdict);
    EXPECT_EQ(contents(std::string(each.root) + "S/"), each.contents);
    EXPECT_EQ(listing(std::string(each.root) + "S"), each.left);
    EXPECT_EQ(recovery.named, each.named);
    fs::current_path(folder.path());
  }
}

// A copy of the site finishes its own commit, and the original's stays as it was.
TEST_F(CommitRecordTest, ACopiedSiteFinishesItsOwnCommitAndLeavesTheOriginalAlone) {
  record(true, true);
  fs::create_directory("COPY");
  fs::copy("S", "COPY/S", fs::copy_options::recursive);
  fs::current_path("COPY");
  EXPECT_EQ(recover(), Verdict::finished);
  EXPECT_EQ(contents("COPY/S/"), "new A, new B");
  EXPECT_EQ(listing("COPY/S"), kJustTheTargets);
  fs::current_path(folder.path());
  EXPECT_EQ(contents(), "new A, old B");
  EXPECT_EQ(listing(), (std::vector<std::string>{"A", "B", "B.NEW", "REC"}));
}

// A record may name anything; it is acted on only where each work file has a work file's name
// and lies beside its target in one of the site's folders.
TEST_F(CommitRecordTest, OnlyTheSitesOwnFilesAreTouched) {
  folder.write("X/A", "outside A");
  folder.write("X/A.NEW", "outside new A");
  const CommitEntry outside = entry_of("X/A.NEW", "X/A");
  const auto renamed = [](CommitEntry entry, std::string work, std::string target) {
    entry.work = std::move(work);
    entry.target = std::move(target);
    return entry;
  };
  struct Case {
    const char* record;
    CommitEntry odd;
  };
  const std::vector<Case> cases = {
      {"a file outside the site", outside},
      {"a way out of the site", renamed(outside, "S/../X/A.NEW", "S/../X/A")},
      {"a work file beside another folder's target", renamed(outside, "X/A.NEW", "S/A")},
      {"a work file without a work file's name", renamed(entries[1], "S/B.NEW", "S/A")},
  };
  for (const Case& each : cases) {
    for (const bool complete : {true, false}) {
      SCOPED_TRACE(std::string(each.record) + (complete ? ", complete" : ", incomplete"));
      entries.back() = each.odd;
      record(complete);
      EXPECT_EQ(recover(), Verdict::foreign);
      EXPECT_EQ(recovery.named, std::vector<std::string>{"S/REC"});
      EXPECT_EQ(contents(), "old A, old B");
      EXPECT_EQ(folder.read("X/A") + ", " + folder.read("X/A.NEW"), "outside A, outside new A");
      EXPECT_EQ(folder.read("S/A.NEW"), "new A");
      fs::remove("S/REC");
    }
  }
}

// Any station may have to finish it, and stations may be different users of one group.
TEST_F(CommitRecordTest, TheRecordHasTheRightsOfItsTargets) {
  const mode_t before = umask(022);
  fs::permissions("S/A", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write);
  host::File target;
  ASSERT_TRUE(target.open("S/A", host::Sharing::exclusive).ok());
  CommitRecord record;
  ASSERT_TRUE(record.begin("S/REC", entries, {}, &target).ok());
  struct stat facts {};
  ASSERT_EQ(stat("S/REC", &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0660U);
  ASSERT_TRUE(record.remove().ok());
  umask(before);
}

// A commit that replaces every file of one that cannot be finished clears its record, and the
// work files that it left.
TEST_F(CommitRecordTest, ARecordThatIsClearedGoesWithItsWorkFiles) {
  record(true);
  fs::rename("S/REC", "S/STUCK");
  std::ofstream("S/A.NEW") << "other A";  // No longer the one recorded: it is left alone.
  host::clear_records(std::array{std::string("S/STUCK")}, site);
  EXPECT_EQ(listing(), (std::vector<std::string>{"A", "A.NEW", "B"}));
  EXPECT_EQ(contents(), "old A, old B");
}

}  // namespace
}  // namespace korvo::test
