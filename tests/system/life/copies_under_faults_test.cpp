// Backup, restore and relink when the disk fills up or the line drops: each run either finishes and
// says so, or shows a failure with every record still there, and the next run with room mends all.

#include <functional>

#include "support/company.h"
#include "support/drive.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;

/// What the messages of a failed write say, the sort's last lines included.
const std::string kFailures[] = {"The disk is full", "not enough room on the disk",
                                 "could not be written", "Write error", "Can't create"};
const std::string kSelectLine = "Select- Quit,";

bool has(std::string_view screens, std::string_view text) {
  return screens.find(text) != std::string_view::npos;
}

/// A failure was shown, and nothing said that the run was complete. A file whose copy ended before
/// the failure may say so.
testing::AssertionResult failed_plainly(const std::string& screens) {
  if (std::ranges::none_of(kFailures, [&](auto& text) { return has(screens, text); }))
    return testing::AssertionFailure() << "no failure was shown" << screens;
  for (const char* success : {"Process Complete", "Done."}) {
    if (has(screens, success))
      return testing::AssertionFailure() << "a failure said " << success << screens;
  }
  return testing::AssertionSuccess();
}

/// Records by file.
using Books = std::map<int, std::map<int32_t, Fields>>;

class FaultTest : public SiteTest {
 protected:
  /// Runs `program` under strace, which acts on the writes to `files` alone: `action` is an
  /// inject expression such as "pwrite64:error=ENOSPC:when=3+", or empty to only log them. Children
  /// are followed, so that a hand-over to another program goes on counting.
  Launch traced(Launch program, const std::vector<std::string>& files,
                const std::string& action) const {
    program.prefix = {"strace", "-f", "-o", "/dev/null", "-e", "trace=pwrite64"};
    if (!action.empty()) program.prefix.insert(program.prefix.end(), {"-e", "inject=" + action});
    for (const std::string& file : files) {
      program.prefix.push_back("-P");
      program.prefix.push_back(site.path(file));
    }
    return program;
  }

  static std::string full_from(int nth) {
    return "pwrite64:error=ENOSPC:when=" + std::to_string(nth) + "+";
  }
  static std::string hang_up_at(int nth) {
    return "pwrite64:signal=SIGHUP:when=" + std::to_string(nth);
  }

  static Books read_books(const CompanyId& id, std::initializer_list<int> files) {
    Books books;
    for (const int file : files) books[file] = read_records(id, file);
    return books;
  }

  /// Presses Enter until the program is back at its select line. A backup gets a new disk
  /// whenever it asks for one, and a restore the disk of that number. At the prompt for disk
  /// `hang_up_at` the line is closed instead.
  testing::AssertionResult answer_until_done(Terminal& terminal, int hang_up_at = 0) {
    for (int turn = 0; turn < 40; ++turn) {
      seen_ += terminal.picture();
      if (terminal.row_shows(22, kSelectLine)) return testing::AssertionSuccess();
      if (hang_up_at != 0 && asked_disk(terminal) == hang_up_at) {
        terminal.hang_up();
        terminal.wait_for_exit();
        return testing::AssertionSuccess();
      }
      insert_asked_disk(terminal);
      if (auto pressed = terminal.press(kEnter); !pressed) return pressed;
    }
    return testing::AssertionFailure() << "no way back to the select line" << terminal.picture();
  }

  /// The number of the disk that a prompt on the screen asks for, or 0.
  static int asked_disk(const Terminal& terminal) {
    const std::string prompt = terminal.row(is_backup_prompt(terminal) ? 3 : 22);
    const size_t at = prompt.find("Disk #");
    return at == std::string::npos ? 0 : std::stoi(prompt.substr(at + 6));
  }

  static bool is_backup_prompt(const Terminal& terminal) {
    return terminal.shows("Insert A New Floppy");
  }

  /// A new disk for a backup, the disk of that number for a restore.
  void insert_asked_disk(const Terminal& terminal) {
    const auto disk = static_cast<size_t>(asked_disk(terminal));
    if (disk == 0) return;
    if (is_backup_prompt(terminal) && disk == 1) disks_ = {in_drive_};
    if (is_backup_prompt(terminal) && disk > disks_.size()) disks_.push_back(in_drive_ + 1);
    if (disk <= disks_.size() && disks_[disk - 1] != in_drive_)
      drive_.insert(in_drive_ = disks_[disk - 1]);
  }

  /// What a test does around each run that the fault hits.
  struct FaultyRuns {
    std::function<void()> prepare;
    std::function<testing::AssertionResult(Terminal&)> run;
    std::function<void()> check;  ///< After a run that failed.
  };

  /// Runs `program` with the disk full from the first write to `files` on, then from the second,
  /// and so on, until a run has room to say `complete`. Returns how many runs failed.
  int fill_from_each_write(const Launch& program, const std::vector<std::string>& files,
                           std::string_view complete, const FaultyRuns& runs) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(nth);
      runs.prepare();
      {
        Terminal terminal(traced(program, files, full_from(nth)));
        if (auto ran = runs.run(terminal); !ran) {
          ADD_FAILURE() << ran.message();
          return nth;
        }
        const std::string screens = take_screens();
        if (has(screens, complete)) return nth - 1;
        EXPECT_TRUE(failed_plainly(screens));
      }
      runs.check();
      if (HasFailure()) return nth;
    }
  }

  /// Every screen that `answer_until_done` passed since the last call.
  std::string take_screens() { return std::exchange(seen_, {}); }

  void start_with_an_empty_drive() {
    drive_.insert(in_drive_ += 100);
    ASSERT_TRUE(fs::is_empty("FLOPPY"));
  }

  Drive drive_;
  int in_drive_ = 1;
  std::vector<int> disks_;  ///< Those of the last backup, in its order.
  std::string seen_;
};

/// A ledger whose accounts take a few writes to copy.
class CopiesUnderFaults : public FaultTest {
 protected:
  static constexpr const char* kFiles[] = {"USER/KVGL01DS.DAT", "USER/KVGL01FR.DAT",
                                           "DATA/KVGL0101.DAT", "DATA/KVGL0104.DAT"};

  /// Accounts in two orders, and entries enough to share a disk with them.
  static constexpr const char* kLedgerFiles = R"(
file 1 "Accounts" records=300 length=48
  fields 5:T8 6:T20 7:L
  key 2 primary 5
  key 3 secondary 6
file 4 "Entries" records=40
  fields 7:T16
)";

  CopiesUnderFaults() {
    install_company(kLedger, kLedgerFiles);
    {
      const OpenFile accounts = open_file(kLedger, 1);
      for (int32_t n = 1; n <= 220; ++n) {
        const std::string number = std::to_string(n * 7 % 223);
        add_record(accounts, {{5, "N" + number}, {6, "Account " + number}, {7, n * 100}});
      }
    }
    const OpenFile entries = open_file(kLedger, 4);
    for (int32_t n = 1; n <= 30; ++n) add_record(entries, {{7, "Entry " + std::to_string(n)}});
    books_ = read_books(kLedger, {1, 4});
  }

  static std::vector<std::string> volumes() {
    std::vector<std::string> names = {"FLOPPY/BACKUP.KVX"};
    for (const char* part : {"DS", "FR", "PL", "01", "04"})
      names.push_back("FLOPPY/KVGL01" + std::string(part) + ".KVX");
    return names;
  }

  /// The company's files and the work files that replace them.
  static std::vector<std::string> company_files() {
    std::vector<std::string> names;
    for (const std::string name : kFiles) {
      names.push_back(name);
      names.push_back(replacement_name(name));
    }
    names.push_back(replacement_name("USER/KVGL01PL.DAT"));
    return names;
  }

  testing::AssertionResult back_up(Terminal& terminal) {
    if (auto entered = enter(terminal, {"B", "KVGL", "01", "A:", "A", "Y"}); !entered)
      return entered;
    return answer_until_done(terminal);
  }

  testing::AssertionResult restore(Terminal& terminal, int hang_up_at = 0) {
    if (auto entered = enter(terminal, {"R", "KVGL", "01", "A:"}); !entered) return entered;
    // Without its dictionaries the company's files are read from the disks first.
    for (int turn = 0; turn < 10 && asked_disk(terminal) != 0; ++turn) {
      insert_asked_disk(terminal);
      if (auto entered = enter(terminal, {""}); !entered) return entered;
    }
    if (auto entered = enter(terminal, {"A", "Y"}); !entered) return entered;
    return answer_until_done(terminal, hang_up_at);
  }

  void back_up_with_room() {
    Terminal terminal(launch_utility(13));
    ASSERT_TRUE(back_up(terminal));
    ASSERT_TRUE(has(take_screens(), "Backup Process Complete")) << terminal.picture();
  }

  void restore_with_room() {
    Terminal terminal(launch_utility(13));
    ASSERT_TRUE(restore(terminal));
    ASSERT_TRUE(has(take_screens(), "Restoration Process Complete")) << terminal.picture();
  }

  /// As the message after every restore asks.
  void reorganize() {
    Terminal terminal(launch_utility(12));
    ASSERT_TRUE(enter(terminal, {"R", "KVGL", "01", "", "Y"}));
    ASSERT_TRUE(terminal.settle());
  }

  void expect_books(const Books& expected) {
    EXPECT_EQ(read_books(kLedger, {1, 4}), expected);
    EXPECT_TRUE(is_sound(kLedger, 1));
    EXPECT_TRUE(is_sound(kLedger, 4));
  }

  /// The backup in the drive brings a lost company back whole.
  void expect_backup_whole(const Books& backed_up) {
    for (const char* name : kFiles) fs::remove(name);
    restore_with_room();
    reorganize();
    expect_books(backed_up);
  }

  Books books_;
};

TEST_F(CopiesUnderFaults, ABackupOntoAFullDiskFailsAndTheNextOneIsWhole) {
  const std::string dictionaries = site.read("USER/KVGL01DS.DAT") + site.read("USER/KVGL01FR.DAT");
  const int failed = fill_from_each_write(
      launch_utility(13), volumes(), "Backup Process Complete",
      {.prepare = [&] { start_with_an_empty_drive(); },
       .run = [&](Terminal& terminal) { return back_up(terminal); },
       .check =
           [&] {
             EXPECT_EQ(site.read("USER/KVGL01DS.DAT") + site.read("USER/KVGL01FR.DAT"),
                       dictionaries);
             expect_books(books_);
             back_up_with_room();
             expect_backup_whole(books_);
           }});
  EXPECT_GT(failed, 6);
}

TEST_F(CopiesUnderFaults, ABackupGoesOnToANewDiskWhereverADiskFills) {
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    start_with_an_empty_drive();
    {
      Terminal terminal(traced(launch_utility(13), volumes(),
                               "pwrite64:error=ENOSPC:when=" + std::to_string(nth)));
      ASSERT_TRUE(back_up(terminal));
      const std::string screens = take_screens();
      if (!has(screens, "Backup Process Complete")) {
        EXPECT_TRUE(failed_plainly(screens));
        continue;
      }
      if (disks_.size() == 1) {
        EXPECT_GT(nth, 6);
        break;
      }
    }
    expect_backup_whole(books_);
    if (HasFailure()) break;
  }
}

class RestoresUnderFaults : public CopiesUnderFaults {
 protected:
  /// A backup in the drive, and the company changed since.
  RestoresUnderFaults() {
    back_up_with_room();
    add_record(open_file(kLedger, 1), {{5, "LATE"}, {6, "Opened after the backup"}});
    add_record(open_file(kLedger, 4), {{7, "Late entry"}});
    live_ = read_books(kLedger, {1, 4});
    for (const char* name : kFiles) live_files_[name] = site.read(name);
  }

  void put_live_files_back() {
    for (const auto& [name, bytes] : live_files_) site.write(name, bytes);
  }

  /// Each file holds every record, either of the backup or as it was: a restore replaces a file
  /// whole or not at all.
  void expect_each_file_whole() { expect_each_file_whole(books_, live_); }

  void expect_each_file_whole(const Books& backed_up, const Books& live) {
    reorganize();
    for (const int file : {1, 4}) {
      EXPECT_THAT(read_records(kLedger, file), testing::AnyOf(backed_up.at(file), live.at(file)))
          << file;
      EXPECT_TRUE(is_sound(kLedger, file)) << file;
    }
    for (const std::string& name : company_files())
      EXPECT_FALSE(name.ends_with(".NEW") && fs::exists(name)) << name;
  }

  Books live_;
  std::map<std::string, std::string> live_files_;
};

TEST_F(RestoresUnderFaults, ARestoreOntoAFullDiskFailsAndLeavesEachFileWhole) {
  const int failed =
      fill_from_each_write(launch_utility(13), company_files(), "Restoration Process Complete",
                           {.prepare = [&] { put_live_files_back(); },
                            .run = [&](Terminal& terminal) { return restore(terminal); },
                            .check =
                                [&] {
                                  expect_each_file_whole();
                                  restore_with_room();
                                  reorganize();
                                  expect_books(books_);
                                }});
  EXPECT_GT(failed, 5);
}

TEST_F(RestoresUnderFaults, ARestoreOfAFileTooLargeForTheDiskFailsAndLeavesItAsItWas) {
  {
    Launch small_files = launch_utility(13);
    small_files.file_size_limit = 8000;
    Terminal terminal(small_files);
    ASSERT_TRUE(restore(terminal));
    EXPECT_TRUE(failed_plainly(take_screens()));
  }
  expect_each_file_whole();
  EXPECT_EQ(read_records(kLedger, 1), live_.at(1));
  restore_with_room();
  reorganize();
  expect_books(books_);
}

TEST_F(RestoresUnderFaults, AHangUpAtAnyWriteOfABackupOrARestoreLeavesEachFileWhole) {
  struct Run {
    const char* keys;
    std::vector<std::string> files;
  };
  const Run runs[] = {{"B\rKVGL\r01\rA:\rA\rY\r\r", volumes()},
                      {"R\rKVGL\r01\rA:\rA\rY\r\r", company_files()}};
  for (const Run& run : runs) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(testing::Message() << run.keys << " " << nth);
      put_live_files_back();
      Terminal terminal(traced(launch_utility(13), run.files, hang_up_at(nth)));
      terminal.type(run.keys);
      // Ends with the program, unless it waits for a key after the last write.
      std::ignore = terminal.settle();
      if (terminal.is_running()) {
        EXPECT_GT(nth, 5);  // The run is over, and no write was left to hang up at.
        break;
      }
      expect_each_file_whole();
      const Books now = read_books(kLedger, {1, 4});
      back_up_with_room();
      expect_backup_whole(now);
      if (HasFailure()) return;
    }
  }
}

/// Customers with invoices and ship-to addresses whose chains are all unlinked.
class RelinksUnderFaults : public FaultTest {
 protected:
  static constexpr int kLinkedFiles[] = {1, 6, 7, 8, 9, 10, 15, 16};

  RelinksUnderFaults() {
    install_company(kReceivables);
    {
      const OpenFile customers = open_file(kReceivables, 1);
      for (int n = 1; n <= 6; ++n) add_record(customers, {{18, "C" + std::to_string(n)}});
    }
    {
      const OpenFile invoices = open_file(kReceivables, 6);
      for (int n = 1; n <= 12; ++n) add_record(invoices, {{69, n % 6 + 1}, {73, 20 - n}});
    }
    {
      const OpenFile addresses = open_file(kReceivables, 15);
      for (int n = 1; n <= 5; ++n) add_record(addresses, {{69, n}});
    }
    for (const std::string& name : data_files()) unlinked_files_[name] = site.read(name);
    unlinked_ = read_linked();
    relink_with_room();
    linked_ = read_linked();
    writes_ = count_writes();
  }

  static std::vector<std::string> data_files() {
    std::vector<std::string> names;
    for (const int file : kLinkedFiles)
      names.push_back("DATA/" + data_file(kReceivables, file).name);
    return names;
  }

  /// The company's data files and every work file of the relink and the sort.
  static std::vector<std::string> relink_files() {
    std::vector<std::string> names = {"UTIL00WK.LST", "DATA/UTIL00WK.DAT", "DATA/UTIL00WK.NEW",
                                      "WORK00.DAT",   "SORT000.DAT",       "SORT100.DAT",
                                      "SORT200.DAT"};
    std::ranges::copy(data_files(), std::back_inserter(names));
    return names;
  }

  static Books read_linked() {
    Books books;
    for (const int file : kLinkedFiles) books[file] = read_records(kReceivables, file);
    return books;
  }

  void unlink_all() {
    for (const auto& [name, bytes] : unlinked_files_) site.write(name, bytes);
  }

  int count_writes() {
    unlink_all();
    Launch counted = traced(launch_utility(14), relink_files(), "");
    counted.prefix[3] = site.path("WRITES.LOG");
    {
      Terminal terminal(counted);
      EXPECT_TRUE(relink_all(terminal));
    }
    const std::string log = site.read("WRITES.LOG");
    int writes = 0;
    for (size_t at = log.find("pwrite64("); at != std::string::npos;
         at = log.find("pwrite64(", at + 1))
      ++writes;
    return writes;
  }

  /// Every company's chains, and any job that an earlier run left. Cursor up leaves messages, and
  /// the selection that a failure returns to.
  testing::AssertionResult relink_all(Terminal& terminal) {
    std::ignore = terminal.settle();  // A failed sort ends the program.
    bool asked = false;
    for (int turn = 0; turn < 12; ++turn) {
      seen_ += terminal.picture();
      if (!terminal.is_running()) return testing::AssertionSuccess();
      testing::AssertionResult answered = testing::AssertionSuccess();
      if (terminal.row_shows(22, "Select- Continue,Abort:")) {
        answered = terminal.press("C");
      } else if (terminal.row_shows(22, "Select- Quit,Relink:")) {
        if (std::exchange(asked, true)) return testing::AssertionSuccess();
        answered = enter(terminal, {"R", "", "", "Y"});
      } else if (terminal.row_shows(22, "ARE YOU SURE")) {
        answered = terminal.press("N");
      } else {
        std::ignore = terminal.press(kUp);
      }
      if (!answered) return answered;
    }
    return testing::AssertionFailure() << "the relink did not come back" << terminal.picture();
  }

  void relink_with_room() {
    Terminal terminal(launch_utility(14));
    ASSERT_TRUE(relink_all(terminal));
    std::ignore = take_screens();
  }

  /// The same records in every file, with the same values outside the links.
  void expect_no_record_lost() {
    const Books now = read_linked();
    for (const int file : kLinkedFiles) {
      const auto& before = unlinked_.at(file);
      const auto& after = linked_.at(file);
      ASSERT_EQ(now.at(file).size(), before.size()) << file;
      for (const auto& [number, fields] : now.at(file)) {
        ASSERT_TRUE(before.contains(number)) << file << " " << number;
        for (const auto& [field, value] : fields) {
          const bool is_link = before.at(number).at(field) != after.at(number).at(field);
          if (!is_link) {
            EXPECT_EQ(value, before.at(number).at(field)) << file << " " << field;
          }
        }
      }
      EXPECT_TRUE(is_sound(kReceivables, file)) << file;
    }
  }

  void expect_all_linked() {
    EXPECT_EQ(read_linked(), linked_);
    for (const int file : kLinkedFiles) EXPECT_TRUE(is_sound(kReceivables, file)) << file;
    for (const char* name : {"UTIL00WK.LST", "DATA/UTIL00WK.DAT", "WORK00.DAT", "SORT000.DAT"})
      EXPECT_FALSE(fs::exists(name)) << name;
  }

  Books unlinked_;
  Books linked_;
  std::map<std::string, std::string> unlinked_files_;
  int writes_ = 0;
};

TEST_F(RelinksUnderFaults, ARelinkOntoAFullDiskFailsAndTheNextOneLinksAll) {
  ASSERT_GT(writes_, 20);
  for (int nth = 1; nth <= writes_; ++nth) {
    SCOPED_TRACE(nth);
    unlink_all();
    {
      Terminal terminal(traced(launch_utility(14), relink_files(), full_from(nth)));
      ASSERT_TRUE(relink_all(terminal));
      EXPECT_TRUE(failed_plainly(take_screens()));
    }
    expect_no_record_lost();
    relink_with_room();
    expect_all_linked();
    if (HasFailure()) break;
  }
}

TEST_F(RelinksUnderFaults, AHangUpAtAnyWriteLeavesTheFilesSoundAndTheNextRelinkLinksAll) {
  for (int nth = 1; nth <= writes_; ++nth) {
    SCOPED_TRACE(nth);
    unlink_all();
    {
      Terminal terminal(traced(launch_utility(14), relink_files(), hang_up_at(nth)));
      terminal.type("R\r\r\rY\r");
      // The signal alone ends it at its next wait; a hand-over may forget it, the closed line not.
      std::ignore = terminal.settle();
      terminal.hang_up();
      terminal.wait_for_exit();
    }
    expect_no_record_lost();
    relink_with_room();
    expect_all_linked();
    if (HasFailure()) break;
  }
}

TEST_F(RestoresUnderFaults, AHangUpBetweenTheDisksOfABackupOrARestoreLeavesEachFileWhole) {
  Launch small_disks = launch_utility(13);
  small_disks.file_size_limit = 4000;
  for (const int disk : {2, 3}) {
    SCOPED_TRACE(disk);
    start_with_an_empty_drive();
    Terminal terminal(small_disks);
    ASSERT_TRUE(enter(terminal, {"B", "KVGL", "01", "A:", "A", "Y"}));
    ASSERT_TRUE(answer_until_done(terminal, disk));
    EXPECT_FALSE(has(take_screens(), "Process Complete"));
    expect_books(live_);
  }

  start_with_an_empty_drive();
  {
    Terminal terminal(small_disks);
    ASSERT_TRUE(back_up(terminal));
    ASSERT_TRUE(has(take_screens(), "Backup Process Complete"));
  }
  const size_t last_disk = disks_.size();
  ASSERT_GE(last_disk, 3u);
  add_record(open_file(kLedger, 4), {{7, "Later still"}});
  const Books later = read_books(kLedger, {1, 4});
  std::map<std::string, std::string> later_files;
  for (const char* name : kFiles) later_files[name] = site.read(name);
  for (const int disk : {2, static_cast<int>(last_disk)}) {
    SCOPED_TRACE(disk);
    for (const auto& [name, bytes] : later_files) site.write(name, bytes);
    {
      Terminal terminal(launch_utility(13));
      ASSERT_TRUE(restore(terminal, disk));
      EXPECT_FALSE(has(take_screens(), "Process Complete"));
    }
    expect_each_file_whole(live_, later);
  }
  restore_with_room();
  reorganize();
  expect_books(live_);
}

}  // namespace
}  // namespace korvo::test
