#include "platform/files/commit_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "harness/records.h"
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
    fresh_commit();
    site.folders = {"S/"};
    site.names_work_file = [](std::string_view work, std::string_view target) {
      return work == std::string(target) + ".NEW";
    };
    site.names_record = [](std::string_view name) { return name == "REC" || name == "STUCK"; };
  }
  ~CommitRecordTest() override { fs::current_path(previous_); }

  /// S/A and S/B as they were, with their new contents waiting beside them.
  void fresh_commit(const std::string& root = "S/") {
    fs::remove_all(root);
    entries.clear();
    for (const char* name : {"A", "B"}) {
      write(root + name, std::string("old ") + name);
      write(root + name + ".NEW", std::string("new ") + name);
      entries.push_back(entry_of(root + name + ".NEW", root + name));
    }
  }

  static void write(const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(name).parent_path());
    std::ofstream(name, std::ios::binary) << bytes;
  }

  static std::string read(const std::string& name) {
    std::ostringstream bytes;
    bytes << std::ifstream(name, std::ios::binary).rdbuf();
    return bytes.str();
  }

  Verdict recover() {
    host::recover_commit("S/REC", site, recovery);
    return recovery.verdict;
  }

  static std::string contents(const std::string& root = "S/") {
    return read(root + "A") + ", " + read(root + "B");
  }

  static std::vector<std::string> listing(const std::string& root = "S") {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root)) names.push_back(entry.path().filename());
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
const std::vector<std::string> kLeftAsFound = {"A", "B", "B.NEW", "REC"};

TEST_F(CommitRecordTest, ACompleteRecordPutsEveryFileInPlace) {
  for (const bool first_renamed : {false, true}) {
    SCOPED_TRACE(first_renamed);
    fresh_commit();
    leave_record("S/REC", entries, first_renamed);
    EXPECT_EQ(recover(), Verdict::finished);
    EXPECT_EQ(contents(), "new A, new B");
    EXPECT_EQ(listing(), kJustTheTargets);
  }
}

// Until it is whole on the disk, the record has no name: a process killed before leaves the
// targets untouched and nothing for a recovery to do, and its station's next commit starts anew.
TEST_F(CommitRecordTest, ARecordHasItsNameOnlyOnceItIsWhole) {
  {
    CommitRecord killed;
    ASSERT_TRUE(killed.begin("S/REC", "S/REC.TMP", {}, entries, {}, {}, nullptr).ok());
    killed.keep();
  }
  EXPECT_EQ(recover(), Verdict::finished);
  EXPECT_EQ(contents(), "old A, old B");
  EXPECT_EQ(listing(), (std::vector<std::string>{"A", "A.NEW", "B", "B.NEW", "REC.TMP"}));

  CommitRecord next;
  ASSERT_TRUE(next.begin("S/REC", "S/REC.TMP", {}, entries, {}, {}, nullptr).ok());
  ASSERT_TRUE(next.complete().ok());
  EXPECT_FALSE(fs::exists("S/REC.TMP"));
  CommitRecord second;
  EXPECT_EQ(second.begin("S/REC", "S/REC.TMP", {}, entries, {}, {}, nullptr), host::kCommitting);
  EXPECT_EQ(recover(), Verdict::live) << "held by its process";
  EXPECT_EQ(recovery.awaited, (std::vector<std::string>{"S/A.NEW", "S/B.NEW"}));
  ASSERT_TRUE(next.remove().ok());
  EXPECT_FALSE(fs::exists("S/REC"));
}

// A failing disk may change or cut a record after its renames began. It is undone only where every
// work file that it names is there as recorded; otherwise nothing is touched, and every work file
// is kept, since it may hold the only copy of what the change still needs.
TEST_F(CommitRecordTest, ADamagedRecordIsUndoneOnlyWhereNothingHadBegun) {
  leave_record("S/REC", entries);
  const std::string whole = read("S/REC");
  struct Damage {
    std::string name;
    std::string bytes;
  };
  std::vector<Damage> damages;
  for (size_t length = 0; length < whole.size(); ++length)
    damages.push_back({"cut at " + std::to_string(length), whole.substr(0, length)});
  for (size_t at = 0; at < whole.size(); ++at) {
    std::string changed = whole;
    changed[at] = static_cast<char>(changed[at] ^ 0x10);
    damages.push_back({"byte " + std::to_string(at) + " changed", changed});
  }
  for (const bool first_renamed : {false, true}) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(damage.name + (first_renamed ? ", after the first rename" : ""));
      fresh_commit();
      if (first_renamed) fs::rename("S/A.NEW", "S/A");
      write("S/REC", damage.bytes);
      const Verdict verdict = recover();
      if (first_renamed) {
        EXPECT_NE(verdict, Verdict::finished);
        EXPECT_EQ(contents(), "new A, old B");
        EXPECT_EQ(listing(), kLeftAsFound);
      } else if (verdict == Verdict::finished) {
        EXPECT_EQ(listing(), kJustTheTargets);
      } else {
        EXPECT_EQ(listing(), (std::vector<std::string>{"A", "A.NEW", "B", "B.NEW", "REC"}));
      }
      EXPECT_EQ(read("S/B"), "old B");
      if (verdict != Verdict::finished) {
        EXPECT_TRUE(verdict == Verdict::stranded || verdict == Verdict::unreadable ||
                    verdict == Verdict::foreign);
        EXPECT_FALSE(recovery.named.empty()) << "the files it keeps from use, or the record";
      }
    }
  }
}

// A count of files that damage has lowered hides the files after it, which may be in place
// already: such a record is never undone as one whose commit never began.
TEST_F(CommitRecordTest, ARecordWhoseCountWasLoweredIsNotUndone) {
  leave_record("S/REC", entries);
  fs::rename("S/B.NEW", "S/B");
  std::string bytes = read("S/REC");
  constexpr size_t kCountAt = 24;  // After the tag and the head, which names nothing here.
  bytes[kCountAt + 3] = 1;         // Of two.
  write("S/REC", bytes);
  EXPECT_EQ(recover(), Verdict::unreadable);
  EXPECT_EQ(contents(), "old A, new B");
  EXPECT_EQ(listing(), (std::vector<std::string>{"A", "A.NEW", "B", "REC"}));
}

// What a crash may have done to the site before the next program starts. A recovery judges the
// files by their contents alone.
TEST_F(CommitRecordTest, TheRecoveryJudgesWhatItFindsOnTheDisk) {
  const auto rewrite = [](const std::string& name) {  // The same bytes under another inode.
    fs::copy_file(name, name + ".COPY");
    fs::rename(name + ".COPY", name);
  };
  const std::string other_device =
      "/dev/shm/" + fs::path(folder.path()).parent_path().filename().string();
  struct Case {
    const char* crash;
    std::function<void()> after;
    Verdict verdict;
    const char* contents;
    std::vector<std::string> left;
    std::vector<std::string> named{};  ///< The files that cannot be judged.
  };
  const auto edit = [](const char* name, const char* bytes) { return [=] { write(name, bytes); }; };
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
       Verdict::finished, "new A, new B", kJustTheTargets},
      {"the site was put on another device",
       [&] {
         fs::remove_all(other_device);
         fs::create_directories(other_device);
         fs::copy("S", other_device + "/S", fs::copy_options::recursive);
         fs::remove_all("S");
         fs::current_path(other_device);
       },
       Verdict::finished, "new A, new B", kJustTheTargets},
      {"another company's work file bears a finished file's work file's name",
       edit("S/A.NEW", "other company's"),
       Verdict::finished,
       "new A, new B",
       {"A", "A.NEW", "B"}},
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
    fs::remove_all("M");
    fresh_commit();
    leave_record("S/REC", entries, true);
    each.after();
    EXPECT_EQ(recover(), each.verdict);
    EXPECT_EQ(contents(), each.contents);
    EXPECT_EQ(listing(), each.left);
    EXPECT_EQ(recovery.named, each.named);
    fs::current_path(folder.path());
  }
  fs::remove_all(other_device);
}

// A data file that is a link to another disk is replaced where it lies, and stays a link. A link
// that leads nowhere, as to a disk not mounted yet, leaves the change waiting.
TEST_F(CommitRecordTest, ALinkedFileIsReplacedWhereItLies) {
  const ScratchVariable tmpdir("TMPDIR", "/dev/shm");
  const ScratchFolder other_disk;
  const std::string other = other_disk.path("A");
  write(other, "old A");
  write(other + ".NEW", "new A");
  fs::remove("S/A");
  fs::remove("S/A.NEW");
  fs::create_symlink(other, "S/A");
  entries.front() = entry_of(other + ".NEW", "S/A");

  leave_record("S/REC", entries);
  const std::string disk = fs::path(other).parent_path();
  fs::rename(disk, disk + ".unmounted");
  EXPECT_EQ(recover(), Verdict::held);
  EXPECT_EQ(recovery.named, std::vector<std::string>{"S/A"});
  EXPECT_EQ(read("S/B"), "old B");

  fs::rename(disk + ".unmounted", disk);
  EXPECT_EQ(recover(), Verdict::finished);
  EXPECT_TRUE(fs::is_symlink("S/A"));
  EXPECT_EQ(contents(), "new A, new B");
  EXPECT_FALSE(fs::exists(other + ".NEW"));
  EXPECT_EQ(listing(), kJustTheTargets);
}

// Every link of a chain is followed. One in the middle that goes missing leaves the change waiting,
// names that link, and is never replaced by a file; put back, the change is finished through it.
TEST_F(CommitRecordTest, AChainOfLinksWithAMissingLinkWaitsForIt) {
  const ScratchVariable tmpdir("TMPDIR", "/dev/shm");
  const ScratchFolder other_disk;
  const std::string hop = other_disk.path("HOP"), real = other_disk.path("REAL");
  write(real, "old A");
  write(other_disk.path("A.NEW"), "new A");
  fs::remove("S/A");
  fs::remove("S/A.NEW");
  fs::create_symlink("REAL", hop);
  fs::create_symlink(hop, "S/A");
  entries.front() = entry_of(other_disk.path("A.NEW"), "S/A");
  leave_record("S/REC", entries);

  fs::remove(hop);  // A disk remounted, or an administrator's slip.
  EXPECT_EQ(recover(), Verdict::held);
  EXPECT_EQ(recovery.links_to_nothing, std::vector<std::string>{"S/A -> " + hop});
  EXPECT_FALSE(fs::exists(fs::symlink_status(hop)));
  EXPECT_EQ(read(real) + ", " + read("S/B"), "old A, old B");
  EXPECT_EQ(read(other_disk.path("A.NEW")), "new A");

  fs::create_symlink("REAL", hop);
  EXPECT_EQ(recover(), Verdict::finished);
  EXPECT_TRUE(fs::is_symlink(hop) && fs::is_symlink("S/A"));
  EXPECT_EQ(contents(), "new A, new B");
  EXPECT_FALSE(fs::exists(other_disk.path("A.NEW")));
}

// A restore that clears a stranded change of station 7 is killed between deleting that record and
// its own. In the gap, station 7 names a new record of the same name for another change, puts its
// first file in place and is killed. The restore's record, finished next, leaves that change alone,
// which is then finished in its turn.
TEST_F(CommitRecordTest, ALateClearLeavesANewerRecordOfTheSameNameAlone) {
  leave_record("S/STUCK", entries);
  const std::string stuck = read("S/STUCK");
  const host::ClearedRecord chosen{
      .name = "S/STUCK",
      .was = host::identity_of_record(
          std::span(reinterpret_cast<const std::uint8_t*>(stuck.data()), stuck.size()))};
  {
    CommitRecord restore;
    ASSERT_TRUE(restore.begin("S/REC", "S/REC.TMP", {}, entries, {chosen}, {}, nullptr).ok());
    ASSERT_TRUE(restore.complete().ok());
    fs::rename("S/A.NEW", "S/A");
    fs::rename("S/B.NEW", "S/B");
    fs::remove("S/STUCK");  // Its clear had begun.
    restore.keep();
  }
  write("S/C", "old C");
  write("S/D", "old D");
  write("S/C.NEW", "new C");
  write("S/D.NEW", "new D");
  leave_record("S/STUCK", {entry_of("S/C.NEW", "S/C"), entry_of("S/D.NEW", "S/D")}, true);

  EXPECT_EQ(recover(), Verdict::finished);
  EXPECT_TRUE(fs::exists("S/STUCK"));
  EXPECT_EQ(read("S/C") + ", " + read("S/D.NEW"), "new C, new D");
  host::recover_commit("S/STUCK", site, recovery);
  EXPECT_EQ(recovery.verdict, Verdict::finished);
  EXPECT_EQ(contents() + ", " + read("S/C") + ", " + read("S/D"), "new A, new B, new C, new D");
  EXPECT_EQ(listing(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

// A copy of the site finishes its own commit, and the original's stays as it was.
TEST_F(CommitRecordTest, ACopiedSiteFinishesItsOwnCommitAndLeavesTheOriginalAlone) {
  leave_record("S/REC", entries, true);
  fs::create_directory("COPY");
  fs::copy("S", "COPY/S", fs::copy_options::recursive);
  fs::current_path("COPY");
  EXPECT_EQ(recover(), Verdict::finished);
  EXPECT_EQ(contents(), "new A, new B");
  EXPECT_EQ(listing(), kJustTheTargets);
  fs::current_path(folder.path());
  EXPECT_EQ(contents(), "new A, old B");
  EXPECT_EQ(listing(), kLeftAsFound);
}

// A record may name anything; it is acted on only where each target lies in one of the site's
// folders and its work file has a work file's name.
TEST_F(CommitRecordTest, OnlyTheSitesOwnFilesAreTouched) {
  write("X/A", "outside A");
  write("X/A.NEW", "outside new A");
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
      {"a way out of the site", renamed(outside, "A.NEW", "S/../X/A")},
      {"a work file in another folder", renamed(outside, "../X/A.NEW", "S/A")},
      {"a work file without a work file's name", renamed(entries[1], "B.NEW", "S/A")},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.record);
    entries.back() = each.odd;
    leave_record("S/REC", entries);
    EXPECT_EQ(recover(), Verdict::foreign);
    EXPECT_EQ(recovery.named, std::vector<std::string>{"S/REC"});
    EXPECT_EQ(contents(), "old A, old B");
    EXPECT_EQ(read("X/A") + ", " + read("X/A.NEW"), "outside A, outside new A");
    EXPECT_EQ(read("S/A.NEW"), "new A");
    fs::remove("S/REC");
  }
}

// A record that this station may not take is read all the same: its files are named, and so is why.
TEST_F(CommitRecordTest, ARecordThatThisStationMayNotWriteIsReadAllTheSame) {
  leave_record("S/REC", entries, true);
  fs::permissions("S/REC", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const char* name : {"", "S"}) fs::permissions(folder.path(name), fs::perms::all);
  const pid_t child = fork();
  if (child == 0) {
    // As another user, who may read the site but not write the record.
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0 && setuid(kNobody) != 0) _exit(2);
    recover();
    const bool as_told = recovery.verdict == Verdict::unwritable &&
                         recovery.named == std::vector<std::string>{"S/REC"} &&
                         recovery.reason.starts_with("owner ") &&
                         recovery.reason.ends_with("r--r--r--") &&
                         recovery.awaited == std::vector<std::string>{"S/B.NEW"};
    _exit(as_told ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(contents(), "new A, old B");
  EXPECT_EQ(listing(), kLeftAsFound);
}

// Any station may have to finish it, and stations may be different users of one group.
TEST_F(CommitRecordTest, TheRecordHasTheRightsOfItsTargets) {
  const mode_t before = umask(022);
  fs::permissions("S/A", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write);
  host::File target;
  ASSERT_TRUE(target.open("S/A", host::Sharing::exclusive).ok());
  CommitRecord record;
  ASSERT_TRUE(record.begin("S/REC", "S/REC.TMP", {}, entries, {}, {}, &target).ok());
  ASSERT_TRUE(record.complete().ok());
  struct stat facts {};
  ASSERT_EQ(stat("S/REC", &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0660U);
  ASSERT_TRUE(record.remove().ok());
  umask(before);
}

// A commit that replaces every file of one that cannot be finished clears its record, and the
// work files that it left; nothing but a record in the folder of the one that clears it, and only
// the record that it chose: one made since under the same name is another station's change.
TEST_F(CommitRecordTest, OnlyTheRecordThatWasChosenIsCleared) {
  leave_record("S/STUCK", entries);
  const host::Contents chosen = host::identity_of_record(std::span(
      reinterpret_cast<const std::uint8_t*>(read("S/STUCK").data()), read("S/STUCK").size()));
  const std::vector<CommitEntry> newer = {entries.front()};
  struct Case {
    const char* record;
    std::vector<CommitEntry> replaced;
    std::function<void()> since;
    std::optional<host::Contents> was;
    bool is_cleared;
  };
  const std::vector<Case> cases = {
      {"the record chosen", entries, [] {}, chosen, true},
      {"a record made since under its name", entries,
       [&] {
         fs::remove("S/STUCK");
         leave_record("S/STUCK", newer);
       },
       chosen, false},
      {"a record of the earlier form that does not tell, whose files are replaced", entries, [] {},
       std::nullopt, true},
      {"a record of the earlier form that does not tell, whose files are not all replaced", newer,
       [] {}, std::nullopt, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.record);
    fresh_commit();
    leave_record("S/STUCK", entries);
    each.since();
    write("S/A.NEW", "other A");  // No longer the one recorded: it is left alone.
    const std::string before = read("S/STUCK");
    std::vector<host::Undeleted> undeleted;
    std::ignore =
        host::clear_records(std::array{host::ClearedRecord{.name = "X/STUCK", .was = each.was},
                                       host::ClearedRecord{.name = "S/STUCK", .was = each.was}},
                            "S/REC", each.replaced, site, undeleted);
    EXPECT_EQ(contents(), "old A, old B");
    if (each.is_cleared) {
      EXPECT_EQ(listing(), (std::vector<std::string>{"A", "A.NEW", "B"}));
    } else {
      EXPECT_EQ(read("S/STUCK"), before);
      EXPECT_EQ(listing(), (std::vector<std::string>{"A", "A.NEW", "B", "B.NEW", "STUCK"}));
    }
  }
}

}  // namespace
}  // namespace korvo::test
