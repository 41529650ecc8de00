#include "platform/files/commit_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "harness/scratch.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;
using host::CommitEntry;
using host::CommitRecord;
using host::Status;

/// A commit of A and B, whose new contents wait in A.NEW and B.NEW, recorded in REC.
class CommitRecordTest : public testing::Test {
 protected:
  CommitRecordTest() {
    for (const char* name : {"A", "B"}) {
      folder.write(name, std::string("old ") + name);
      folder.write(std::string(name) + ".NEW", std::string("new ") + name);
      CommitEntry& entry = entries.emplace_back();
      entry.work = folder.path(std::string(name) + ".NEW");
      entry.target = folder.path(name);
      EXPECT_TRUE(host::identify_file(entry.work, entry.device, entry.inode).ok());
    }
  }

  /// The record as a process that ended at that point left it.
  void record(bool complete, bool first_renamed = false) {
    CommitRecord record;
    ASSERT_TRUE(record.begin(folder.path("REC"), entries).ok());
    if (complete) {
      ASSERT_TRUE(record.complete(std::array{folder.path()}).ok());
    }
    if (first_renamed) fs::rename(entries[0].work, entries[0].target);
    record.keep();
  }

  Status finish() { return host::finish_commit(folder.path("REC"), not_done); }

  std::string contents() const { return folder.read("A") + ", " + folder.read("B"); }

  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
  }

  ScratchFolder folder;
  std::vector<CommitEntry> entries;
  std::vector<CommitEntry> not_done;
};

TEST_F(CommitRecordTest, ACompleteRecordPutsEveryFileInPlaceAndAnIncompleteOneNone) {
  for (const bool first_renamed : {false, true}) {
    record(true, first_renamed);
    ASSERT_TRUE(finish().ok());
    EXPECT_EQ(contents(), "new A, new B");
    EXPECT_EQ(listing(), (std::vector<std::string>{"A", "B"}));
    for (const char* name : {"A", "B"}) {
      folder.write(std::string(name) + ".NEW", std::string("new ") + name);
      CommitEntry& entry = entries[name[0] - 'A'];
      ASSERT_TRUE(host::identify_file(entry.work, entry.device, entry.inode).ok());
    }
  }
  folder.write("A", "old A");
  folder.write("B", "old B");
  record(false);
  ASSERT_TRUE(finish().ok());
  EXPECT_EQ(contents(), "old A, old B");
  EXPECT_EQ(listing(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(CommitRecordTest, ARecordCutShortAnywhereIsUndone) {
  record(true);
  const std::string whole = folder.read("REC");
  for (size_t length = 0; length < whole.size(); length += 7) {
    SCOPED_TRACE(length);
    folder.write("REC", whole.substr(0, length));
    ASSERT_TRUE(finish().ok());
    EXPECT_EQ(contents(), "old A, old B");
    for (const CommitEntry& entry : entries) {
      const std::string name = fs::path(entry.work).filename();
      folder.write(name, "new " + name.substr(0, 1));
    }
  }
}

TEST_F(CommitRecordTest, ACommitWhoseProcessRunsIsLeftAlone) {
  CommitRecord running;
  ASSERT_TRUE(running.begin(folder.path("REC"), entries).ok());
  ASSERT_TRUE(running.complete(std::array{folder.path()}).ok());
  EXPECT_EQ(finish(), host::kInUse);
  EXPECT_EQ(contents(), "old A, old B");
  ASSERT_TRUE(running.remove().ok());
}

TEST_F(CommitRecordTest, AHeldTargetWaitsAndTheRecordStaysUntilItIsFree) {
  record(true);
  {
    host::File held;
    ASSERT_TRUE(held.open(entries[1].target, host::Sharing::shared).ok());
    EXPECT_EQ(finish(), host::kUnfinished);
    ASSERT_EQ(not_done.size(), 1);
    EXPECT_EQ(not_done[0].target, entries[1].target);
    EXPECT_EQ(contents(), "new A, old B");
  }
  ASSERT_TRUE(finish().ok());
  EXPECT_EQ(contents(), "new A, new B");
  EXPECT_FALSE(fs::exists(folder.path("REC")));
}

// Only the file that the record names by its identity is renamed; a later one of that name
// belongs to somebody else.
TEST_F(CommitRecordTest, AWorkFileThatWasReplacedIsNotTakenForTheOneRecorded) {
  record(true);
  folder.write("B.LATER", "later B");
  fs::rename(folder.path("B.LATER"), entries[1].work);
  ASSERT_TRUE(finish().ok());
  EXPECT_EQ(contents(), "new A, old B");
  EXPECT_EQ(folder.read("B.NEW"), "later B");
}

}  // namespace
}  // namespace korvo::test
