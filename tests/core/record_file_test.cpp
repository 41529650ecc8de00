// Slots, share modes, locks, the sorted search and replacement.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "core/dictionary/path_table.h"
#include "core/file_names.h"
#include "core/records/locks.h"
#include "core/records/replacement.h"
#include "core/records/search.h"
#include "harness/records.h"
#include "support/read_only_disk.h"
#include "support/site.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;
using RecordFile = SiteTest;
using Record = std::array<Byte, 8>;

TEST_F(RecordFile, AFileThatIsHeldStaysWhole) {
  site.write("BOOKS.DAT", "precious");
  OpenFile file;
  EXPECT_EQ(create_record_file("books.dat", CreateMode::new_only, file), Result::already_exists);

  OpenFile holder;
  ASSERT_OK(open_record_file("books.dat", OpenMode::shared, holder));
  EXPECT_OK(open_record_file("books.dat", OpenMode::shared, file));
  EXPECT_EQ(open_record_file("books.dat", OpenMode::exclusive, file), Result::file_in_use);
  for (const auto mode : {CreateMode::new_only, CreateMode::overwrite, CreateMode::work})
    EXPECT_EQ(create_record_file("books.dat", mode, file), Result::file_in_use);
  EXPECT_EQ(delete_record_file("books.dat"), Result::file_in_use);
  EXPECT_EQ(Replacement().begin("books.dat"), Result::file_in_use);
  EXPECT_EQ(site.read("BOOKS.DAT"), "precious");

  holder.reset();
  ASSERT_OK(create_record_file("books.dat", CreateMode::overwrite, file));
  EXPECT_EQ(site.read("BOOKS.DAT"), "");
  EXPECT_EQ(open_record_file("books.dat", OpenMode::shared, holder), Result::file_in_use);
}

TEST_F(RecordFile, FailuresHaveTheirResults) {
  site.write("A", "0123456789");
  std::vector<OpenFile> files(kFileSlotCount);
  for (OpenFile& file : files) ASSERT_OK(open_record_file("A", OpenMode::shared, file));
  OpenFile extra;
  EXPECT_EQ(open_record_file("A", OpenMode::shared, extra), Result::too_many_files);
  files.pop_back();
  EXPECT_EQ(open_record_file("NONE", OpenMode::shared, extra), Result::not_found);
  EXPECT_EQ(open_record_file("B:A", OpenMode::shared, extra), Result::bad_path);
  fs::create_symlink("LOOP", "LOOP");
  EXPECT_EQ(open_record_file("LOOP", OpenMode::shared, extra), Result::link_loop);
  EXPECT_EQ(create_record_file("LOOP", CreateMode::overwrite, extra), Result::link_loop);

  Record record{};
  EXPECT_EQ(read_record(record, 1, files[0]), Result::end_of_file);
  EXPECT_EQ(read_record(record, 0, extra), Result::io_error);
  EXPECT_EQ(read_record(record, 1 << 29, files[0]), Result::end_of_file) << "2^32 bytes in";
  const FileSizeLimit limit(16);
  EXPECT_EQ(write_record(record, 2, files[0]), Result::disk_full);
}

// A file on a disk mounted read-only, as a snapshot is, is read by any number of readers, and
// whatever would write it is told of the disk. Only there does a reader share the file: elsewhere
// it keeps out every writer, as every writer keeps it out.
TEST_F(RecordFile, AFileOnAReadOnlyDiskIsReadAndNeverWritten) {
  site.write("DATA/B.DAT", "writable");
  for (const auto& [first, then] :
       {std::pair{OpenMode::reading, OpenMode::shared}, {OpenMode::shared, OpenMode::reading}}) {
    OpenFile holder, refused;
    ASSERT_OK(open_record_file("DATA/B.DAT", first, holder));
    EXPECT_EQ(open_record_file("DATA/B.DAT", then, refused), Result::file_in_use);
  }

  const ReadOnlyDisk disk;
  if (!disk.refusal().empty()) GTEST_SKIP() << "a read-only mount needs root: " << disk.refusal();
  std::ofstream(disk.writable("A.DAT")) << "01234567 and on!";
  fs::create_symlink(disk.path("A.DAT"), "DATA/A.DAT");
  OpenFile alone, beside;
  ASSERT_OK(open_record_file("DATA/A.DAT", OpenMode::reading, alone));
  ASSERT_OK(open_record_file("DATA/A.DAT", OpenMode::shared_reading, beside));
  Record record{};
  for (const Slot reader : {Slot(alone), Slot(beside)}) {
    ASSERT_OK(read_record(record, 1, reader));
    EXPECT_EQ(std::string(record.begin(), record.end()), " and on!");
    EXPECT_EQ(write_record(record, 1, reader), Result::bad_handle);
  }

  OpenFile writer;
  for (const auto mode : {OpenMode::shared, OpenMode::exclusive})
    EXPECT_EQ(open_record_file("DATA/A.DAT", mode, writer), Result::read_only_disk);
  for (const auto mode : {CreateMode::if_missing, CreateMode::overwrite, CreateMode::work})
    EXPECT_EQ(create_record_file("DATA/A.DAT", mode, writer), Result::read_only_disk);
  EXPECT_EQ(delete_record_file("DATA/A.DAT"), Result::read_only_disk);
  EXPECT_EQ(Replacement().begin("DATA/A.DAT"), Result::read_only_disk);
  // The same file, reached where it may be written, is not given to one who would hold it alone.
  EXPECT_EQ(open_record_file(disk.writable("A.DAT"), OpenMode::exclusive, writer),
            Result::file_in_use);
  EXPECT_EQ(site.read("DATA/A.DAT"), "01234567 and on!");
}

TEST_F(RecordFile, EverySystemTypeKeepsItsLockContract) {
  struct Contract {
    int type;
    bool has_table;
    bool excludes;
  };
  site.write("A", std::string(64, 'x'));
  for (const auto [type, has_table, excludes] : {Contract{5, true, true},
                                                 {6, true, true},
                                                 {7, true, true},
                                                 {8, true, false},
                                                 {9, true, true},
                                                 {19, false, true},
                                                 {23, true, true},
                                                 {4, false, true}}) {
    SCOPED_TRACE(type);
    common().os_type = static_cast<OsType>(type);
    OpenFile mine, theirs;
    ASSERT_OK(open_record_file("A", OpenMode::shared, mine));
    ASSERT_OK(open_record_file("A", OpenMode::shared, theirs));
    const Result kept_out = excludes ? Result::record_locked : Result::ok;
    Record record{};

    ASSERT_OK(lock_record(0, 8, mine));
    ASSERT_OK(lock_record(1, 8, mine));
    EXPECT_EQ(lock_record(1, 8, mine), has_table ? Result::ok : Result::record_locked);
    EXPECT_EQ(lock_record(1, 8, theirs), kept_out);
    EXPECT_EQ(read_record(record, 1, theirs), kept_out);
    EXPECT_EQ(write_record(record, 1, theirs), kept_out);
    EXPECT_OK(read_record(record, 0, theirs));
    unlock_record(1, 8, mine);
    EXPECT_OK(write_record(record, 1, theirs));

    release_all_locks();
    for (int32_t number = 0; number < 100; ++number) ASSERT_OK(lock_record(number, 8, theirs));
    EXPECT_EQ(lock_record(100, 8, theirs), has_table ? Result::record_locked : Result::ok);
  }
}

TEST_F(RecordFile, SearchFindsKeysAroundFreeRecords) {
  // One letter for each record from 1, '.' for a free one.
  for (const std::string_view keys : {"ab...", "a.c", "....e", "aaaa", "a.a.b..", ".....", ""}) {
    std::string bytes(8, 'H');
    for (const char key : keys) bytes.append(8, key == '.' ? '\xFF' : key);
    site.write("A", bytes);
    OpenFile file;
    ASSERT_OK(open_record_file("A", OpenMode::shared, file));
    for (const char wanted : {'a', 'b', 'c', 'd', 'e', 'H'}) {
      Record record{};
      const Found found = find_first_record_by_key(
          {.slot = file, .high = static_cast<int32_t>(keys.size()), .key = bytes_of(wanted)},
          record);
      EXPECT_EQ(found.record, static_cast<int32_t>(keys.find(wanted) + 1)) << wanted << keys;
      EXPECT_TRUE(found ? record[0] == wanted : found.result == Result::key_not_found);
    }
  }
}

TEST_F(RecordFile, ReplacementIsAllOrNothing) {
  constexpr auto kRights = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write;
  site.write("DATA/A.DAT", "old a");
  fs::permissions("DATA/A.DAT", kRights);
  const auto replace_both = [](const std::function<void()>& before_commit) {
    Replacement a, b;
    EXPECT_OK(a.begin("DATA/A.DAT"));
    EXPECT_OK(b.begin("DATA/B.DAT"));
    EXPECT_OK(append_bytes(text_bytes("new a"), a));
    EXPECT_OK(append_bytes(text_bytes("a new, longer b"), b));
    before_commit();
    return Replacement::commit_together(std::array{&a, &b});
  };
  const auto expect_as_before = [&] {
    EXPECT_EQ(site.read("DATA/A.DAT"), "old a");
    EXPECT_EQ(std::distance(fs::directory_iterator("DATA"), {}), 1);
  };

  {
    const FileSizeLimit limit(8);
    EXPECT_EQ(replace_both([] {}), Result::disk_full);
  }
  expect_as_before();
  EXPECT_NE(replace_both([] { fs::remove("DATA/B.NEW"); }), Result::ok) << "the second rename";
  expect_as_before();

  EXPECT_OK(replace_both([] {}));
  EXPECT_EQ(site.read("DATA/A.DAT") + site.read("DATA/B.DAT"), "new aa new, longer b");
  EXPECT_EQ(fs::status("DATA/A.DAT").permissions(), kRights);
  EXPECT_EQ(std::distance(fs::directory_iterator("DATA"), {}), 2);
}

/// The record of a commit of DATA/A.DAT and DATA/B.DAT, as a process that was killed after its
/// first rename left it.
void leave_half_done_commit() {
  ASSERT_NE(get_path_code("DATA\\"), 0);
  std::vector<host::CommitEntry> entries;
  for (const char* name : {"A", "B"}) {
    const std::string work = std::string("DATA/") + name + ".NEW";
    std::ofstream(std::string("DATA/") + name + ".DAT") << "old " << name;
    std::ofstream(work) << "new " << name;
    entries.push_back(entry_of(work, std::string("DATA/") + name + ".DAT"));
  }
  leave_record(record_path(commit_record_file()), entries, true);
}

// A commit that cannot be finished while B is held: the file that waits for B's new contents is
// never overwritten, and once B is free any replacement puts them in place first.
TEST_F(RecordFile, AReplacementWaitsForACommitThatCouldNotBeFinished) {
  leave_half_done_commit();
  {
    host::File held;  // By another station.
    ASSERT_TRUE(held.open("DATA/B.DAT", host::Sharing::shared).ok());
    EXPECT_EQ(Replacement().begin("DATA/B.DAT"), Result::commit_unfinished);
    EXPECT_EQ(finish_interrupted_commits(Telling::tell), Result::commit_unfinished);
    EXPECT_EQ(messages,
              (std::vector<ShownMessage>{{Location::commit, Result::commit_unfinished, "B.DAT"}}));
    EXPECT_EQ(site.read("DATA/A.DAT") + ", " + site.read("DATA/B.NEW"), "new A, new B");
    EXPECT_EQ(site.read("DATA/B.DAT"), "old B");
  }
  Replacement other;
  ASSERT_OK(other.begin("DATA/C.DAT"));
  EXPECT_EQ(site.read("DATA/B.DAT"), "new B");
  EXPECT_FALSE(fs::exists(commit_record_file().path()));
}

// Its work file deleted by hand, the commit can be neither finished nor undone. Nobody may then
// write its files, though they may be read, until a commit that replaces them all clears it.
TEST_F(RecordFile, ACommitThatCannotBeFinishedKeepsEveryoneOffItsFiles) {
  leave_half_done_commit();
  fs::remove("DATA/B.NEW");
  EXPECT_EQ(finish_interrupted_commits(Telling::tell), Result::commit_stranded);
  EXPECT_EQ(messages, (std::vector<ShownMessage>{{Location::commit, Result::commit_stranded,
                                                  "B.DAT\nNew already: A.DAT"}}));
  OpenFile file;
  for (const char* name : {"DATA/A.DAT", "data/b.dat"}) {
    EXPECT_EQ(open_record_file(name, OpenMode::shared, file), Result::commit_stranded) << name;
    EXPECT_EQ(Replacement().begin(name), Result::commit_stranded) << name;
    for (const OpenMode mode : {OpenMode::reading, OpenMode::shared_reading}) {
      ASSERT_OK(open_record_file(name, mode, file)) << name;
      Record record{};
      EXPECT_EQ(write_bytes(record, 0, file), Result::bad_handle) << name;
      EXPECT_EQ(delete_record_file(file), Result::file_in_use) << name;
    }
  }
  EXPECT_OK(open_record_file(path_table_file(), OpenMode::shared, file));
  EXPECT_EQ(site.read("DATA/A.DAT") + ", " + site.read("DATA/B.DAT"), "new A, old B");

  {
    const ReplacingStrandedCommits restoring;
    Replacement a, b;
    ASSERT_OK(a.begin("DATA/A.DAT"));
    ASSERT_OK(b.begin("DATA/B.DAT"));
    ASSERT_OK(append_bytes(text_bytes("restored A"), a));
    ASSERT_OK(append_bytes(text_bytes("restored B"), b));
    ASSERT_OK(Replacement::commit_together(std::array{&a, &b}));
  }
  EXPECT_FALSE(fs::exists(commit_record_file().path()));
  EXPECT_OK(open_record_file("DATA/B.DAT", OpenMode::shared, file));
  EXPECT_EQ(site.read("DATA/A.DAT") + ", " + site.read("DATA/B.DAT"), "restored A, restored B");
}

// A site whose folders were named through a link that has gone leaves a record whose names lead
// nowhere in the site. A restore of the files of those names clears it, and deletes nothing else.
TEST_F(RecordFile, ARecordWhoseNamesLeadOutOfTheSiteIsClearedByARestoreOfThoseFiles) {
  site.write("DATA/A.DAT", "old A");
  site.write("DATA/B.DAT", "old B");
  site.write("GONE/DATA/A.NEW", "new A");
  site.write("GONE/DATA/B.NEW", "new B");
  leave_record(record_path(commit_record_file()), {entry_of("GONE/DATA/A.NEW", "GONE/DATA/A.DAT"),
                                                   entry_of("GONE/DATA/B.NEW", "GONE/DATA/B.DAT")});
  EXPECT_EQ(finish_interrupted_commits(Telling::tell), Result::commit_foreign);
  {
    const ReplacingStrandedCommits restoring;
    Replacement a, b;
    ASSERT_OK(a.begin("DATA/A.DAT"));
    ASSERT_OK(b.begin("DATA/B.DAT"));
    ASSERT_OK(Replacement::commit_together(std::array{&a, &b}));
  }
  EXPECT_FALSE(fs::exists(commit_record_file().path()));
  EXPECT_EQ(site.read("GONE/DATA/A.NEW") + ", " + site.read("GONE/DATA/B.NEW"), "new A, new B");
  EXPECT_EQ(finish_interrupted_commits(Telling::tell), Result::ok);
}

// Changes of two companies stranded at one station hold up neither its other work nor the restore
// that clears one of them.
TEST_F(RecordFile, ChangesThatWaitAtAStationHoldUpNoneOfItsOtherCommits) {
  ASSERT_NE(get_path_code("DATA\\"), 0);
  for (size_t which : {0, 1}) {
    const std::string company = which == 0 ? "A" : "B";
    site.write("DATA/" + company + ".DAT", "old");
    site.write("DATA/" + company + ".NEW", "new");
    leave_record(record_path(commit_record_file(common().console_number, which)),
                 {entry_of("DATA/" + company + ".NEW", "DATA/" + company + ".DAT")});
    fs::remove("DATA/" + company + ".NEW");  // So that it cannot be judged.
  }
  const auto replace = [](const char* first, const char* second) {
    Replacement one, two;
    if (auto result = one.begin(first); result != Result::ok) return result;
    if (auto result = two.begin(second); result != Result::ok) return result;
    return Replacement::commit_together(std::array{&one, &two});
  };
  EXPECT_OK(replace("DATA/C.DAT", "DATA/D.DAT"));
  {
    const ReplacingStrandedCommits restoring;
    EXPECT_OK(replace("DATA/A.DAT", "DATA/E.DAT"));
  }
  EXPECT_FALSE(fs::exists(commit_record_file().path()));
  EXPECT_TRUE(fs::exists(commit_record_file(common().console_number, 1).path()));
  OpenFile file;
  EXPECT_EQ(open_record_file("DATA/B.DAT", OpenMode::shared, file), Result::commit_stranded);
}

// A record that another process holds, as a station that is finishing it does, keeps everybody
// else off its files; one that cannot be judged keeps writers off the work files that still hold
// its new contents, and off nothing else.
TEST_F(RecordFile, AWaitingChangeKeepsOthersOffWhatItStillNeeds) {
  leave_half_done_commit();
  OpenFile file;
  {
    host::File finishing;
    ASSERT_TRUE(finishing.open(record_path(commit_record_file()), host::Sharing::exclusive).ok());
    for (const auto mode : {OpenMode::shared, OpenMode::reading})
      EXPECT_EQ(open_record_file("DATA/B.DAT", mode, file), Result::commit_live);
    EXPECT_EQ(create_record_file("DATA/B.NEW", CreateMode::work, file), Result::commit_live);
    EXPECT_OK(open_record_file(path_table_file(), OpenMode::shared, file));
  }
  site.write("DATA/A.DAT", "edited A");  // Now it cannot be judged; B's new contents still wait.
  EXPECT_EQ(create_record_file("DATA/B.NEW", CreateMode::work, file), Result::work_file_awaited);
  EXPECT_EQ(create_record_file("DATA/A.NEW", CreateMode::work, file), Result::ok);
  file.reset();
  EXPECT_EQ(site.read("DATA/B.NEW"), "new B");
}

// A file that is a link to another disk is replaced where it lies, alone or with others, and the
// link is kept; nothing is left beside either.
TEST_F(RecordFile, AReplacementOfALinkedFileKeepsTheLink) {
  const ScratchVariable tmpdir("TMPDIR", "/dev/shm");
  const ScratchFolder other_disk;
  other_disk.write("A.DAT", "old A");
  fs::create_symlink(other_disk.path("A.DAT"), "DATA/A.DAT");
  site.write("DATA/B.DAT", "old B");
  for (const char* contents : {"alone", "together"}) {
    SCOPED_TRACE(contents);
    Replacement a, b;
    ASSERT_OK(a.begin("DATA/A.DAT"));
    ASSERT_OK(append_bytes(text_bytes(contents), a));
    if (std::string_view(contents) == "alone") {
      ASSERT_OK(a.commit());
    } else {
      ASSERT_OK(b.begin("DATA/B.DAT"));
      ASSERT_OK(append_bytes(text_bytes(contents), b));
      ASSERT_OK(Replacement::commit_together(std::array{&a, &b}));
    }
    EXPECT_TRUE(fs::is_symlink("DATA/A.DAT"));
    EXPECT_EQ(other_disk.read("A.DAT"), contents);
    EXPECT_EQ(std::distance(fs::directory_iterator(other_disk.path()), {}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator("DATA"), {}), 2);
  }
  EXPECT_EQ(site.read("DATA/B.DAT"), "together");
}

// A file beside the target that the replacement did not make may be the only copy of something.
TEST_F(RecordFile, AReplacementLeavesAloneWhatItDidNotMake) {
  site.write("DATA/A.DAT", "current");
  site.write("DATA/A.NEW.OLD", "only copy");
  Replacement a;
  ASSERT_OK(a.begin("DATA/A.DAT"));
  ASSERT_OK(append_bytes(text_bytes("next"), a));
  ASSERT_OK(a.commit());
  EXPECT_EQ(site.read("DATA/A.DAT"), "next");
  EXPECT_EQ(site.read("DATA/A.NEW.OLD"), "only copy");
}

// A list of files fills its line of the message window, with what goes before it, and says how
// many more there are.
TEST(FileList, FitsItsLineWithWhatGoesBefore) {
  const std::vector<std::string> files = {"DATA/KVAR0106.DAT", "DATA/KVAR0108.DAT",
                                          "DATA/KVAR0115.DAT", "DATA/KVAR0116.DAT",
                                          "USER/KVAR01FR.DAT"};
  EXPECT_EQ(list_of_files(std::span(files).first(2)), "KVAR0106.DAT, KVAR0108.DAT");
  EXPECT_EQ(list_of_files(files), "KVAR0106.DAT, KVAR0108.DAT, KVAR0115.DAT, and 2 more");
  EXPECT_EQ(list_of_files(files, "New already: "),
            "New already: KVAR0106.DAT, KVAR0108.DAT, and 3 more");
}

}  // namespace
}  // namespace korvo::test
