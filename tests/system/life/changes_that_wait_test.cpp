// A shrink with dependents whose commit waits, or cannot be judged, as whole programs at several
// stations meet it: who is kept off the company's files and who is not, the way out through a
// backup and a restore, another company in the same folder, a data file that is a link to another
// disk, a change of two companies, a record that names no company, and one that arrives while a
// program runs.

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "commit_runs.h"
#include "platform/files/commit_format.h"
#include "platform/files/commit_site.h"
#include "platform/files/file.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;

const CompanyId kBranch{"KVAR", "02"};
constexpr int kOtherStation = 5;

/// What each program types for a company of KVAR.
std::string shrink_keys(const CompanyId& id) { return "S\rKVAR\r" + id.company + "\r1\rY\r"; }
std::string backup_keys(const CompanyId& id) { return "B\rKVAR\r" + id.company + "\rA:\rA\rY\r\r"; }
std::string restore_keys(const CompanyId& id) {
  return "R\rKVAR\r" + id.company + "\rA:\rA\rY\r\r";
}

/// The message windows that tell of a change that waits, or cannot be judged, by their numbers.
std::ptrdiff_t windows_about_changes(const Terminal& terminal) {
  static const std::regex kNumbers(R"(Message Number:[ 0-9]{3}/ *(3|8|15|16|17|23|24|30)[A-Z ]:)");
  const std::string& seen = terminal.received();
  return std::distance(std::sregex_iterator(seen.begin(), seen.end(), kNumbers),
                       std::sregex_iterator());
}

class ChangesThatWait : public CommitRuns {
 protected:
  ChangesThatWait() { define_stations(); }

  /// Customers C1 to C3, the first deleted, and an invoice of C3's, which a shrink moves to 2.
  static void install_shrinkable(const CompanyId& id) {
    install_with_customers(id, 1);
    add_record(open_file(id, 6), {{69, 3}, {72, "INV3"}});
  }

  /// The customer that each invoice belongs to, as its link finds it.
  static std::vector<std::string> customers_of_invoices(const CompanyId& id,
                                                        OpenMode mode = OpenMode::shared) {
    const std::map<int32_t, Fields> customers = read_records(id, 1, mode);
    std::vector<std::string> found;
    for (const auto& [number, invoice] : read_records(id, 6, mode)) {
      const auto customer = customers.find(get<int32_t>(invoice.at(69)));
      found.push_back(customer == customers.end() ? "none"
                                                  : get<std::string>(customer->second.at(18)));
    }
    return found;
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

  /// Runs `change` whole, traced, and puts the files back as they were: where, among its calls of
  /// `call`, is the first that names `name`.
  CallPoint first_call_naming(const Operation& change, const std::string& call,
                              const std::string& name) {
    const Files before = files();
    const std::string trace = site.path("CHANGE.TRACE");
    {
      Terminal terminal(program(change, tracing_commits(trace)));
      terminal.type(change.keys);
      EXPECT_TRUE(terminal.settle());
    }
    std::istringstream lines(site.read("CHANGE.TRACE"));
    fs::remove(trace);
    put_back(before);
    int nth = 0;
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with(call + "(")) continue;
      ++nth;
      if (line.find(name) != std::string::npos) break;
    }
    return {.call = call, .nth = nth, .commit = 1};
  }

  static CallPoint second_rename(const std::vector<CallPoint>& points) {
    return find_point(points, "rename", 2);
  }

  /// The second rename of a run, whichever station's record its commit goes through.
  static CallPoint second_rename_of_any(const std::vector<CallPoint>&) {
    return {.call = "rename", .nth = 2, .commit = 1};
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

  /// What a commit may leave in these folders.
  static std::vector<std::string> leftovers(std::initializer_list<std::string> folders) {
    std::vector<std::string> left;
    for (const std::string& folder : folders) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.ends_with(".NEW") || name.starts_with("WORK") || name.starts_with("COMMIT"))
          left.push_back(entry.path());
      }
    }
    return left;
  }

  /// The floppy's files, to put back the backup of one company or another.
  static Files floppy() {
    Files found;
    for (const auto& entry : fs::directory_iterator("FLOPPY"))
      found[entry.path().string()] = read_whole(entry.path().string());
    return found;
  }
  static void put_floppy(const Files& wanted) {
    for (const auto& entry : fs::directory_iterator("FLOPPY")) fs::remove(entry.path());
    for (const auto& [name, bytes] : wanted) std::ofstream(name, std::ios::binary) << bytes;
  }

  static Files files_of(const Files& all, const std::string& company_part) {
    Files some;
    for (const auto& [name, bytes] : all) {
      if (name.find(company_part) != std::string::npos) some[name] = bytes;
    }
    return some;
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

/// A change that cannot be judged, of a company with no backup, or only an old one: a shrink, or a
/// restore of that old backup, whose files include DS.DAT and FR.DAT.
class ACompanyThatCannotBeJudged : public ChangesThatWait,
                                   public testing::WithParamInterface<std::string> {
 protected:
  Files leave_stranded_change() {
    if (GetParam() == "Shrink") return strand(shrink_of(kReceivables));
    EXPECT_TRUE(run_utility(13, backup_keys(kReceivables), "Backup Process Complete"));
    add_record(open_file(kReceivables, 6), {{69, 2}, {72, "INV2"}});
    return strand({launch_utility(13), restore_keys(kReceivables)});
  }
};

// It is diagnosed and backed up as it is, and a restore of that backup clears the change: the
// company can be used again.
TEST_P(ACompanyThatCannotBeJudged, IsBackedUpAsItIsAndRestored) {
  install_shrinkable(kReceivables);
  const Files half_done = leave_stranded_change();
  const std::vector<std::string> as_left = customers_of_invoices(kReceivables, OpenMode::reading);
  {
    Terminal terminal(launch("KORVO.EXE"));
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows("was cut short")) << terminal.picture();
  }

  EXPECT_EQ(diagnose_all(kReceivables), "( 16 ) File(s) were Diagnosed. (0 Error(s) )");
  ASSERT_TRUE(run_utility(13, backup_keys(kReceivables), "Backup Process Complete"));
  EXPECT_EQ(files(), half_done) << differences(files(), half_done, half_done);

  ASSERT_TRUE(run_utility(13, restore_keys(kReceivables), "Restoration Process Complete"));
  EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
  EXPECT_EQ(customers_of_invoices(kReceivables), as_left);
  // The customers' four key parts are left for Reorganize to rebuild, as after any restore.
  EXPECT_EQ(diagnose_all(kReceivables), "( 12 ) File(s) were Diagnosed. (4 Error(s) )");

  const Files restored = files();
  {
    Terminal terminal(launch("KVFX0002.EXE"));
    terminal.type(shrink_keys(kReceivables));
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows("Shrinking gives records new numbers")) << terminal.picture();
  }
  EXPECT_NE(files(), restored);
  EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
  EXPECT_EQ(customers_of_invoices(kReceivables), as_left);
  EXPECT_EQ(read_records(kReceivables, 1).begin()->first, 1);
}

INSTANTIATE_TEST_SUITE_P(CutShort, ACompanyThatCannotBeJudged, testing::Values("Shrink", "Restore"),
                         [](const auto& row) { return row.param; });

class AConvertCutShort : public ChangesThatWait, public testing::WithParamInterface<NewLayout> {};

// A convert whose work files were lost after it had put the customers in their new layout, but
// before FR.DAT: converting again carries the customers over as they are, as its record tells,
// converts the rest, and clears the change. The company is then as one whole convert leaves it,
// also where the new layout has the old one's length, which the file's bytes cannot tell.
TEST_P(AConvertCutShort, IsFinishedByConvertingAgain) {
  install_convertible(GetParam());
  const Operation convert{.program = launch_utility(10), .keys = "C\rKVAR\r01\rY\r"};
  const Files before = files();
  std::ignore = run_whole(convert);
  const Files converted = files();
  put_back(before);

  std::ignore = strand(convert);
  {
    Terminal terminal(launch("KORVO.EXE"));
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows("New already: KVAR0101.DAT")) << terminal.picture();
  }
  ASSERT_TRUE(run_utility(10, convert.keys, "The keys must be rebuilt"));
  EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
  EXPECT_TRUE(files() == converted) << differences(files(), converted, converted);
  const FieldValue balance =
      GetParam() == NewLayout::longer ? FieldValue(1200) : FieldValue(1200.0);
  EXPECT_EQ(read_records(kReceivables, 1).at(12).at(7), balance);
}

INSTANTIATE_TEST_SUITE_P(Layout, AConvertCutShort,
                         testing::Values(NewLayout::longer, NewLayout::same_length),
                         [](const auto& row) {
                           return row.param == NewLayout::longer ? "Longer" : "SameLength";
                         });

class TemplatesChangedSince : public ChangesThatWait,
                              public testing::WithParamInterface<NewLayout> {};

// Where the templates changed again after a convert was cut short, the files that it had put in
// place have a layout that the templates no longer give: converting again would misread them, so
// it is refused, and nothing changes. Whether the new layout has their length or another.
TEST_P(TemplatesChangedSince, AConvertIsNotTakenUp) {
  install_convertible();
  const Operation convert{.program = launch_utility(10), .keys = "C\rKVAR\r01\rY\r"};
  std::ignore = strand(convert);
  std::string changed_again = convertible_source(GetParam());
  if (GetParam() == NewLayout::longer) {
    changed_again.replace(changed_again.find("7:L"), 3, "7:F");
    changed_again = "version 03.02\n" + changed_again;
  }
  write_templates("KVAR", changed_again);
  const Files stranded = files();
  Terminal terminal(launch_utility(10));
  terminal.type(convert.keys);
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(terminal.shows("The templates changed since")) << terminal.picture();
  EXPECT_TRUE(files() == stranded) << differences(files(), stranded, stranded);
}

INSTANTIATE_TEST_SUITE_P(Layout, TemplatesChangedSince,
                         testing::Values(NewLayout::longer, NewLayout::same_length),
                         [](const auto& row) {
                           return row.param == NewLayout::longer ? "OfTheirLength"
                                                                 : "OfAnotherLength";
                         });

// A Convert takes up only a convert of its own: a restore cut short beside it has put back files
// that a convert would not have made, so the Convert is refused and changes nothing.
TEST_F(ChangesThatWait, AConvertDoesNotTakeUpAnotherProgramsChange) {
  install_convertible();
  ASSERT_TRUE(run_utility(13, backup_keys(kReceivables), "Backup Process Complete"));
  std::ignore = strand({.program = launch_utility(13), .keys = restore_keys(kReceivables)});
  const Files stranded = files();
  Terminal terminal(launch_utility(10));
  terminal.type("C\rKVAR\r01\rY\r");
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(terminal.shows("can't finish")) << terminal.picture();
  EXPECT_TRUE(files() == stranded) << differences(files(), stranded, stranded);
}

// An install killed once FR.DAT was in place, its work file for DS.DAT lost: the company has no
// DS.DAT, so it has nothing to back up or restore. Installing it again makes it whole.
TEST_F(ChangesThatWait, AnInstallCutShortIsMadeWholeByInstallingAgain) {
  const Operation install{.program = launch_utility(4),
                          .keys = "I\rKVGL\r01\rAcme Ltd\r\r\r\r\r\r\rDATA\rPROGS\rY\r"};
  std::ignore = run_whole(install);
  const Files installed = files();
  for (const char* name : {"USER/KVGL01DS.DAT", "USER/KVGL01FR.DAT"}) fs::remove(name);

  const Files half_done = strand(install);
  EXPECT_TRUE(half_done.contains("USER/KVGL01FR.DAT"));
  EXPECT_FALSE(half_done.contains("USER/KVGL01DS.DAT"));
  {
    Terminal terminal(launch_utility(13));
    terminal.type("B\rKVGL\r01\r");
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows("After an install (no DS.DAT), install")) << terminal.picture();
  }
  Terminal terminal(install.program);
  terminal.type(install.keys);
  ASSERT_TRUE(terminal.settle());
  EXPECT_EQ(windows_about_changes(terminal), 0) << terminal.picture();
  EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
  EXPECT_TRUE(files() == installed) << differences(files(), installed, installed);
}

// Every station restarts after a power cut, and one of them has taken a complete record to
// finish its change. Until it lets the record go, no other station may write the change's files;
// then the next program finishes the change.
TEST_F(ChangesThatWait, AStationStartedWhileAnotherHoldsADeadRecordIsKeptOffItsFiles) {
  install_shrinkable(kReceivables);
  const Files shrunk = killed_after_whole_run(shrink_of(kReceivables), second_rename);
  const Files killed = files();
  {
    host::File held;  // As by the station that is finishing the change.
    ASSERT_TRUE(held.open("USER/COMMIT00.REC", host::Sharing::exclusive).ok());
    const Operation writers[] = {
        shrink_of(kReceivables, kOtherStation),
        {on_station(launch_utility(12), kOtherStation), "R\rKVAR\r01\rA\rY\r"}};
    for (const Operation& writer : writers) {
      SCOPED_TRACE(writer.program.executable);
      Terminal terminal(writer.program);
      terminal.type(writer.keys);
      ASSERT_TRUE(terminal.settle());
      EXPECT_TRUE(terminal.shows("Another station is putting these files in place."))
          << terminal.picture();
      EXPECT_EQ(files(), killed) << differences(files(), killed, killed);
    }
  }
  start_any_program();
  EXPECT_EQ(files(), shrunk) << differences(files(), shrunk, shrunk);
}

// A company's change that cannot be judged holds up no other company in the same folder: its
// Shrink, Reorganize and Relink run without a word of it. And a finished Shrink whose record was
// not yet deleted is finished, whatever now bears its work file's name.
TEST_F(ChangesThatWait, CompaniesThatShareAFolderDoNotHoldEachOtherUp) {
  install_shrinkable(kReceivables);
  install_shrinkable(kBranch);
  const Files before = files();
  const Files half_done = strand(shrink_of(kReceivables));

  const Operation runs[] = {
      shrink_of(kBranch),
      {launch_utility(12), "R\rKVAR\r02\rA\rY\r"},
      {launch_utility(14), "R\rKVAR\r02\rA\rY\r"},
  };
  for (const Operation& run : runs) {
    SCOPED_TRACE(run.program.arguments.empty() ? "shrink" : run.program.arguments.front());
    Terminal terminal(run.program);
    terminal.type(run.keys);
    ASSERT_TRUE(terminal.settle());
    EXPECT_EQ(windows_about_changes(terminal), 0) << terminal.picture();
  }
  EXPECT_TRUE(is_sound(kBranch, 1));
  EXPECT_TRUE(is_sound(kBranch, 6));
  EXPECT_EQ(customers_of_invoices(kBranch), std::vector<std::string>{"C3"});
  EXPECT_EQ(read_records(kBranch, 1).at(2).at(52), FieldValue(1)) << "its first invoice";
  EXPECT_EQ(files_of(files(), "KVAR01"), files_of(half_done, "KVAR01"));
  EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{"USER/COMMIT00.REC"});

  put_back(before);
  const Files shrunk = killed_after_whole_run(shrink_of(kReceivables), record_deletion);
  ASSERT_TRUE(fs::exists("USER/COMMIT00.REC"));
  site.write("DATA/WORK00.DAT", "the branch's shrink");
  start_any_program();
  EXPECT_FALSE(fs::exists("USER/COMMIT00.REC"));
  EXPECT_EQ(site.read("DATA/WORK00.DAT"), "the branch's shrink");
  fs::remove("DATA/WORK00.DAT");
  EXPECT_EQ(files(), shrunk) << differences(files(), shrunk, shrunk);
}

// A restore that clears station 7's stranded change is killed between deleting that record and its
// own. Meanwhile, while the restore's record still looks live, station 7 shrinks another company,
// naming a new record of the same name, and is killed at its second rename. The next program
// finishes the restore's record without touching station 7's new one, and then finishes that too.
TEST_F(ChangesThatWait, ALateClearLeavesAChangeMadeSinceUnderTheSameNameAlone) {
  constexpr int kStation = 7;
  install_shrinkable(kReceivables);
  install_shrinkable(kBranch);
  ASSERT_TRUE(run_utility(13, backup_keys(kReceivables), "Backup Process Complete"));
  std::ignore = strand(shrink_of(kReceivables));
  fs::rename("USER/COMMIT00.REC", "USER/COMMIT07.REC");  // As station 7 would have left it.

  // Where the restore deletes its own record, once it has cleared station 7's.
  const Operation restore{on_station(launch_utility(13), 1), restore_keys(kReceivables)};
  kill_at(restore, first_call_naming(restore, "unlink", "COMMIT01.REC"));
  ASSERT_TRUE(fs::exists("USER/COMMIT01.REC"));
  ASSERT_FALSE(fs::exists("USER/COMMIT07.REC"));

  Files shrunk;
  {
    host::File live;  // As the restore's process, still at it when station 7 looks.
    ASSERT_TRUE(live.open("USER/COMMIT01.REC", host::Sharing::exclusive).ok());
    const Files before = files();
    shrunk = files_of(killed_after_whole_run(shrink_of(kBranch, kStation), second_rename_of_any),
                      "KVAR02");
    ASSERT_TRUE(fs::exists("USER/COMMIT07.REC"));
    EXPECT_NE(files_of(files(), "KVAR02"), files_of(before, "KVAR02")) << "half shrunk";
  }
  start_any_program();
  EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
  EXPECT_TRUE(files_of(files(), "KVAR02") == shrunk);
  EXPECT_EQ(customers_of_invoices(kBranch), std::vector<std::string>{"C3"});
}

// A change killed before its record had its name put nothing in place: the next program drops what
// it wrote, also where the staging file came back in another case, or under the name that an
// earlier release gave the second record's.
TEST_F(ChangesThatWait, AChangeKilledBeforeItsRecordHadItsNameIsDroppedInAnyCase) {
  install_shrinkable(kReceivables);
  const Files before = files();
  for (const char* spelling : {"COMMIT00.TMP", "commit00.tmp", "COMMIT00.CLT"}) {
    SCOPED_TRACE(spelling);
    put_back(before);
    kill_at(shrink_of(kReceivables), {.call = "renameat2", .nth = 1, .commit = 1});
    ASSERT_TRUE(fs::exists("USER/COMMIT00.TMP"));
    ASSERT_FALSE(fs::exists("USER/COMMIT00.REC"));
    ASSERT_FALSE(leftovers({"DATA"}).empty()) << "its work files were written";
    fs::rename("USER/COMMIT00.TMP", std::string("USER/") + spelling);
    start_any_program();
    EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
    EXPECT_TRUE(files() == before) << differences(files(), before, before);
  }
}

host::CommitContents decoded(const std::string& record) {
  const std::vector<std::uint8_t> bytes(record.begin(), record.end());
  return host::decode_commit(bytes);
}

/// The companies of the files that can be read from `record`.
std::set<std::string> companies_read(const std::string& record) {
  std::set<std::string> companies;
  for (const host::CommitEntry& entry : decoded(record).entries)
    companies.insert(company_of_file_name(host::name_in_folder(entry.target)));
  return companies;
}

// A shrink of orders that renumbers a billing company's references, killed in its renames, and its
// record cut after its head, where what can still be read of its files names one company of the
// two: its head still keeps writers off both, and off no company that it does not name.
TEST_F(ChangesThatWait, ARecordCutAfterItsHeadKeepsWritersOffEachCompanyThatItChanges) {
  install_orders_and_billing();
  install_shrinkable(kReceivables);
  const auto key_state = [](std::optional<KeyState> state = std::nullopt) {
    const OpenFile customers = open_file(kReceivables, 1);
    const std::vector<Slot>& parts = file_slot(customers).key_slots;
    KeyFileHeader keys;
    if (parts.empty() || read_record(keys, 0, parts.front()) != Result::ok)
      return std::optional<KeyState>{};
    if (state) {
      keys.state = *state;
      EXPECT_OK(write_record(keys, 0, parts.front()));
    }
    return std::optional{keys.state};
  };
  key_state(KeyState::damaged);  // For the reorganize of a company that the change leaves alone.
  const Operation shrink{.program = launch("KVFX0002.EXE"), .keys = "S\rKVOE\r01\r2\r02\rQ\rY\r"};
  std::ignore = killed_after_whole_run(shrink, second_rename);

  const std::string record = "USER/COMMIT00.REC", whole = site.read(record);
  ASSERT_EQ(companies_read(whole), (std::set<std::string>{"KVBL02", "KVOE01"}));
  size_t cut = whole.size();
  while (cut > 0 && companies_read(whole.substr(0, cut)).size() != 1) --cut;
  ASSERT_GT(cut, 0U);
  const std::optional<host::CommitHead> head = decoded(whole.substr(0, cut)).head;
  ASSERT_TRUE(head) << "cut in its head";
  EXPECT_EQ(head->companies, (std::vector<std::string>{"KVOE01", "KVBL02"}));
  fs::resize_file(record, cut);
  const Files killed = files();
  for (const CompanyId& id : {kOrders, kBilling}) {
    SCOPED_TRACE(id.application);
    Terminal terminal(on_station(launch_utility(12), kOtherStation));
    terminal.type("R\r" + id.application + "\r" + id.company + "\rA\rY\r");
    ASSERT_TRUE(terminal.settle());
    EXPECT_GT(windows_about_changes(terminal), 0) << terminal.picture();
    EXPECT_TRUE(files() == killed) << differences(files(), killed, killed);
  }
  Terminal terminal(on_station(launch_utility(12), kOtherStation));
  terminal.type("R\rKVAR\r01\rA\rY\r");
  ASSERT_TRUE(terminal.settle());
  EXPECT_EQ(windows_about_changes(terminal), 0) << terminal.picture();
  EXPECT_EQ(key_state(), KeyState::valid);
}

/// What a disk, a copy or a tool did to the record of a shrink killed at its second rename.
struct RecordDamage {
  std::string name;
  std::function<void(const std::string& record)> damage;
  bool is_whole;  ///< What is left can still be read whole.
};

class ARecordAfterTheKill : public ChangesThatWait,
                            public testing::WithParamInterface<RecordDamage> {};

// A record that cannot be read whole keeps every program from writing any file of the company that
// it names, or of any company where it names none, and from any work file's name in the site's
// folders; reading stays open. One whose name came back in lower case is found, and finished.
TEST_P(ARecordAfterTheKill, KeepsWritersOffWhatItMayName) {
  install_shrinkable(kReceivables);
  install_shrinkable(kBranch);
  std::ignore = killed_after_whole_run(shrink_of(kReceivables), second_rename);
  GetParam().damage("USER/COMMIT00.REC");
  const Files killed = files();
  const Operation writers[] = {shrink_of(kReceivables, kOtherStation),
                               shrink_of(kBranch, kOtherStation),
                               {launch_utility(12), "R\rKVAR\r01\rA\rY\r"}};
  for (const Operation& writer : writers) {
    SCOPED_TRACE(writer.keys);
    Terminal terminal(writer.program);
    terminal.type(writer.keys);
    ASSERT_TRUE(terminal.settle());
    if (!GetParam().is_whole) {
      EXPECT_TRUE(files() == killed) << differences(files(), killed, killed);
      EXPECT_GT(windows_about_changes(terminal), 0) << terminal.picture();
    }
  }
  if (GetParam().is_whole) {
    // Finished first, then shrunk again.
    EXPECT_EQ(customers_of_invoices(kReceivables), std::vector<std::string>{"C3"});
    EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
  } else {
    EXPECT_EQ(customers_of_invoices(kReceivables, OpenMode::reading).size(), 1U);
    Terminal terminal(launch("KORVO.EXE"));
    ASSERT_TRUE(terminal.settle());
    EXPECT_GT(windows_about_changes(terminal), 0) << terminal.picture();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Left, ARecordAfterTheKill,
    testing::Values(
        RecordDamage{"CountOfFilesSetToFF",
                     [](const std::string& record) {
                       std::fstream file(record, std::ios::in | std::ios::out | std::ios::binary);
                       file.seekp(8);
                       file.write("\xFF\xFF\xFF\xFF", 4);
                     },
                     false},
        RecordDamage{"CutToThreeBytes",
                     [](const std::string& record) { fs::resize_file(record, 3); }, false},
        RecordDamage{
            "CutInItsMiddle",
            [](const std::string& record) { fs::resize_file(record, fs::file_size(record) / 2); },
            false},
        RecordDamage{"NameInLowerCase",
                     [](const std::string& record) {
                       fs::rename(record, fs::path(record).parent_path() / "commit00.rec");
                     },
                     true}),
    [](const auto& row) { return row.param.name; });

/// A file of the company, made a link to a file on another disk.
struct LinkedFile {
  std::string name;
  std::string role;  ///< For the test's name.
};

class ALinkedFile : public ChangesThatWait, public testing::WithParamInterface<LinkedFile> {};

// A data file or FR.DAT that is a link to another disk is replaced where it lies, by a whole
// shrink, by one killed inside its commit and finished by the next program, and by a restore: the
// link stays, and nothing is left beside the data or the file that the link leads to.
TEST_P(ALinkedFile, IsReplacedWhereItLies) {
  install_shrinkable(kReceivables);
  const std::string& linked = GetParam().name;
  const ScratchVariable tmpdir("TMPDIR", "/dev/shm");
  const ScratchFolder other_disk;
  const std::string lies = other_disk.path(fs::path(linked).filename().string());
  fs::copy_file(linked, lies);
  fs::remove(linked);
  fs::create_symlink(lies, linked);
  ASSERT_TRUE(run_utility(13, backup_keys(kReceivables), "Backup Process Complete"));
  const auto expect_linked_and_tidy = [&] {
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_EQ(customers_of_invoices(kReceivables), std::vector<std::string>{"C3"});
    EXPECT_EQ(leftovers({"USER", "DATA", other_disk.path()}), std::vector<std::string>{});
  };

  const Files before = files();
  const Operation shrink = shrink_of(kReceivables);
  const std::vector<CallPoint> points = run_whole(shrink);
  expect_linked_and_tidy();
  EXPECT_EQ(read_records(kReceivables, 1).begin()->first, 1);
  const Files shrunk = files();

  put_back(before);
  kill_at(shrink, second_rename(points));
  EXPECT_TRUE(fs::exists("USER/COMMIT00.REC"));
  start_any_program();
  expect_linked_and_tidy();
  EXPECT_EQ(files(), shrunk) << differences(files(), before, shrunk);

  ASSERT_TRUE(run_utility(13, restore_keys(kReceivables), "Restoration Process Complete"));
  expect_linked_and_tidy();
  EXPECT_EQ(read_records(kReceivables, 1).begin()->first, 2);
}

INSTANTIATE_TEST_SUITE_P(Company, ALinkedFile,
                         testing::Values(LinkedFile{"DATA/KVAR0101.DAT", "ShrunkFile"},
                                         LinkedFile{"DATA/KVAR0106.DAT", "DependentFile"},
                                         LinkedFile{"USER/KVAR01FR.DAT", "FileDictionary"}),
                         [](const auto& row) { return row.param.role; });

/// What a disk or a careless hand left of the record of a shrink of orders that renumbers the
/// billing of another application, killed once the billing file holds its new contents.
struct TwoCompanyDamage {
  std::string name;
  bool is_cut;  ///< Cut inside the billing file's entry; otherwise whole, its work files deleted.
};

class AChangeOfTwoCompanies : public ChangesThatWait,
                              public testing::WithParamInterface<TwoCompanyDamage> {
 protected:
  const CompanyId& orders = kOrders;
  const CompanyId& billing = kBilling;

  int32_t item_of_bill() {
    return get<int32_t>(read_records(billing, 2, OpenMode::reading).begin()->second.at(125));
  }

  static std::string keys(char program, const CompanyId& id, bool floppy) {
    return std::string(1, program) + "\r" + id.application + "\r" + id.company +
           (floppy ? "\rA:" : "") + "\rA\rY\r" + (floppy ? "\r" : "");
  }

  Files backup_of(const CompanyId& id) {
    EXPECT_TRUE(run_utility(13, keys('B', id, true), "Backup Process Complete"));
    return floppy();
  }

  Operation shrink() const { return {launch("KVFX0002.EXE"), "S\rKVOE\r01\r2\r02\rQ\rY\r"}; }
};

/// Whether the terminal has shown message `number`.
bool has_shown(const Terminal& terminal, int number) {
  const std::regex shown("Message Number:[ 0-9]{3}/ *" + std::to_string(number) + "[A-Z ]:");
  return std::regex_search(terminal.received(), shown);
}

// Whatever is left of the record, the billing company is kept from writers as the orders are, and
// the message names both. A restore of the orders cuts the record down to the billing, whose files
// it leaves as they are; the restore of the billing then clears it.
TEST_P(AChangeOfTwoCompanies, KeepsBothFromWritersUntilEachIsRestored) {
  install_orders_and_billing(3, true);
  const Files orders_backup = backup_of(orders);
  const Files billing_backup = backup_of(billing);
  // Killed once the bill points at item 2, its orders' files not all in place.
  kill_at(shrink(), {.call = "rename", .nth = 4, .commit = 1});
  const std::string record = "USER/COMMIT00.REC";
  if (GetParam().is_cut) {
    const std::string bytes = read_whole(record);
    const size_t entry = bytes.find("KVBL0202");
    ASSERT_NE(entry, std::string::npos);
    fs::resize_file(record, entry + 4);
  } else {
    for (const std::string& left : leftovers({"USER", "DATA"})) {
      if (!left.ends_with(".REC")) fs::remove(left);
    }
  }
  ASSERT_EQ(item_of_bill(), 2);
  const int message = GetParam().is_cut ? 24 : 8;
  const auto expect_billing_kept = [&](const std::string& step) {
    SCOPED_TRACE(step);
    const Files kept = files();
    Terminal terminal(launch_utility(12));
    terminal.type(keys('R', billing, false));
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(has_shown(terminal, message)) << terminal.picture();
    EXPECT_TRUE(terminal.shows("KVBL02")) << terminal.picture();
    EXPECT_TRUE(files() == kept) << differences(files(), kept, kept);
  };
  expect_billing_kept("as left");
  {
    Terminal terminal(launch("KORVO.EXE"));
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows("KVBL02") && terminal.shows("KVOE01")) << terminal.picture();
  }

  put_floppy(orders_backup);
  const Files billing_left = files_of(files(), "KVBL");
  ASSERT_TRUE(run_utility(13, keys('R', orders, true), "Restoration Process Complete"));
  EXPECT_TRUE(fs::exists(record)) << "the billing is not restored yet";
  EXPECT_TRUE(files_of(files(), "KVBL") == billing_left);
  expect_billing_kept("once the orders are restored");

  put_floppy(billing_backup);
  ASSERT_TRUE(run_utility(13, keys('R', billing, true), "Restoration Process Complete"));
  EXPECT_FALSE(fs::exists(record));
  // What the cut part named is not known, so the orders' shrink work file is left: nothing can
  // tell that it is no other company's.
  const std::vector<std::string> left =
      GetParam().is_cut ? std::vector<std::string>{"DATA/WORK00.DAT"} : std::vector<std::string>{};
  EXPECT_EQ(leftovers({"USER", "DATA"}), left);
  EXPECT_EQ(item_of_bill(), 3);
  start_any_program();
}

INSTANTIATE_TEST_SUITE_P(Left, AChangeOfTwoCompanies,
                         testing::Values(TwoCompanyDamage{"CutInTheSecondCompanysEntry", true},
                                         TwoCompanyDamage{"WholeWithItsWorkFilesDeleted", false}),
                         [](const auto& row) { return row.param.name; });

// A killed restore's record cut to 20 bytes, as a copy of the site to a full disk leaves it, names
// no company. A restore of another company of the site completes without clearing it or touching
// the work files that wait; the restore of the company whose work files wait clears it.
TEST_F(ChangesThatWait, ARecordThatNamesNoCompanyIsClearedOnlyByTheRestoreOfTheOneThatWaits) {
  install_shrinkable(kReceivables);
  install_shrinkable(kBranch);
  ASSERT_TRUE(run_utility(13, backup_keys(kReceivables), "Backup Process Complete"));
  const Files receivables_backup = floppy();
  ASSERT_TRUE(run_utility(13, backup_keys(kBranch), "Backup Process Complete"));
  const Files branch_backup = floppy();
  put_floppy(receivables_backup);
  std::ignore =
      killed_after_whole_run({launch_utility(13), restore_keys(kReceivables)}, second_rename);
  fs::resize_file("USER/COMMIT00.REC", 20);
  const std::vector<std::string> waiting = leftovers({"USER", "DATA"});
  ASSERT_GT(waiting.size(), 1U);
  {
    Terminal terminal(launch("KORVO.EXE"));
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows("work files wait for KVAR01")) << terminal.picture();
  }

  put_floppy(branch_backup);
  ASSERT_TRUE(run_utility(13, restore_keys(kBranch), "Restoration Process Complete"));
  EXPECT_EQ(leftovers({"USER", "DATA"}), waiting);

  put_floppy(receivables_backup);
  ASSERT_TRUE(run_utility(13, restore_keys(kReceivables), "Restoration Process Complete"));
  EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
  EXPECT_EQ(customers_of_invoices(kReceivables), std::vector<std::string>{"C3"});
  start_any_program();
}

/// How much of a shrink's record is left: `keep` tells how many bytes of it.
struct CutRecord {
  std::string name;
  std::function<size_t(const std::string& bytes)> keep;
};

class TwoCompaniesLinkedIntoOneFolder : public ChangesThatWait,
                                        public testing::WithParamInterface<CutRecord> {};

// Both companies' customers files are links into one folder on another disk, where a shrink of the
// first waits in WORK00.DAT, the only copy of its new customers file. Whatever is left of its
// record, a shrink of the second company is refused before it touches anything there.
TEST_P(TwoCompaniesLinkedIntoOneFolder, AShrinkOfOneLeavesTheOthersWorkFileAlone) {
  install_shrinkable(kReceivables);
  install_shrinkable(kBranch);
  const ScratchVariable tmpdir("TMPDIR", "/dev/shm");
  const ScratchFolder other_disk;
  for (const char* linked : {"DATA/KVAR0101.DAT", "DATA/KVAR0201.DAT"}) {
    const std::string lies = other_disk.path(fs::path(linked).filename().string());
    fs::copy_file(linked, lies);
    fs::remove(linked);
    fs::create_symlink(lies, linked);
  }
  std::ignore = killed_after_whole_run(shrink_of(kReceivables), second_rename);
  const std::string work = other_disk.path("WORK00.DAT");
  ASSERT_TRUE(fs::exists(work));
  const std::string record = "USER/COMMIT00.REC";
  fs::resize_file(record, GetParam().keep(read_whole(record)));
  const std::string waiting = read_whole(work);
  const Files before = files();

  const Operation shrink = shrink_of(kBranch);
  Terminal terminal(shrink.program);
  terminal.type(shrink.keys);
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(has_shown(terminal, 24)) << terminal.picture();
  EXPECT_EQ(read_whole(work), waiting);
  EXPECT_TRUE(files() == before) << differences(files(), before, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cut, TwoCompaniesLinkedIntoOneFolder,
    testing::Values(CutRecord{"AfterTheDependentFile",
                              [](const std::string& bytes) {
                                const std::string name = "KVAR0106.DAT";
                                return bytes.find(name) + name.size();
                              }},
                    CutRecord{"ToTwentyBytes", [](const std::string&) -> size_t { return 20; }}),
    [](const auto& row) { return row.param.name; });

// A record that is copied in, in lower case, while the File Fixer is open is seen before the
// fixer's next write: its shrink of the branch finishes the receivables' change first rather than
// use up the work file that the change still needs.
TEST_F(ChangesThatWait, ARecordThatArrivesWhileAProgramRunsIsSeenBeforeItWrites) {
  install_shrinkable(kReceivables);
  install_shrinkable(kBranch);
  const Files shrunk =
      files_of(killed_after_whole_run(shrink_of(kReceivables), second_rename), "KVAR01");
  const std::string record = read_whole("USER/COMMIT00.REC");
  fs::remove("USER/COMMIT00.REC");

  const Operation shrink = shrink_of(kBranch);
  Terminal terminal(shrink.program);
  ASSERT_TRUE(terminal.settle());
  std::ofstream("USER/commit00.rec", std::ios::binary) << record;
  terminal.type(shrink.keys);
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(files_of(files(), "KVAR01") == shrunk);
  EXPECT_EQ(customers_of_invoices(kReceivables), std::vector<std::string>{"C3"});
  EXPECT_EQ(customers_of_invoices(kBranch), std::vector<std::string>{"C3"});
  EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
}

/// Whether `text` is on the screen, or has been since it started.
bool has_received(const Terminal& terminal, std::string_view text) {
  return terminal.received().find(text) != std::string::npos;
}

// In a system folder with its sticky bit set, a restore at station 1 is killed as it deletes
// station 0's record, which it clears: both records are root's. A station whose user is another
// cannot delete either. Its program starts, tells of each record and why, and waits for a key,
// rather than judge them again for ever; the company may be read, not written. The records' owner
// then finishes them.
TEST_F(ChangesThatWait, RecordsThatThisStationsUserCannotDeleteAreToldAndTheProgramStarts) {
  install_shrinkable(kReceivables);
  ASSERT_TRUE(run_utility(13, backup_keys(kReceivables), "Backup Process Complete"));
  std::ignore = strand(shrink_of(kReceivables));
  const Operation restore{on_station(launch_utility(13), 1), restore_keys(kReceivables)};
  kill_at(restore, first_call_naming(restore, "unlink", "COMMIT00.REC"));
  ASSERT_TRUE(fs::exists("USER/COMMIT00.REC"));
  ASSERT_TRUE(fs::exists("USER/COMMIT01.REC"));

  const auto all = fs::perms::all;
  fs::permissions(site.path(), all);
  // Every folder writable, as the programs ask, and every file of the site's own; the programs
  // are links, which are left as they are.
  for (const char* folder : {"USER", "DATA", "FLOPPY", "FILES", "PROGS"}) {
    fs::permissions(folder, all);
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_symlink())
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::group_write |
                                          fs::perms::others_read | fs::perms::others_write);
    }
  }
  fs::permissions("USER", all | fs::perms::sticky_bit);
  const Files left = files();
  Launch other_user = on_station(launch("KORVO.EXE"), 2);
  other_user.prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  {
    Terminal terminal(other_user);
    ASSERT_TRUE(terminal.settle()) << "It judges the records again and again.";
    EXPECT_TRUE(has_shown(terminal, 23)) << terminal.picture();
    EXPECT_TRUE(has_received(terminal, "in a folder whose sticky bit is set"))
        << terminal.picture();
    EXPECT_TRUE(terminal.press(kEnter));
    EXPECT_TRUE(terminal.is_running());
  }
  {
    Launch reorganize = on_station(launch_utility(12), 2);
    reorganize.prefix = other_user.prefix;
    Terminal terminal(reorganize);
    terminal.type("R\rKVAR\r01\rA\rY\r");
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(has_shown(terminal, 23)) << terminal.picture();
  }
  EXPECT_TRUE(files() == left) << differences(files(), left, left);
  EXPECT_GT(customers_of_invoices(kReceivables, OpenMode::reading).size(), 0U);

  start_any_program();
  EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
}

class AStagedRecord : public ChangesThatWait, public testing::WithParamInterface<std::string> {};

// A shrink killed before its record had its name leaves the record under its staging name, which
// a copy may have given another case. The next program deletes it and the work files that it
// names, and the company is as it was.
TEST_P(AStagedRecord, IsDroppedWithItsWorkFilesInAnyCase) {
  install_shrinkable(kReceivables);
  const Files before = files();
  const Operation shrink = shrink_of(kReceivables);
  // At the sync of the record under its staging name, before it is named.
  kill_at(shrink, first_call_naming(shrink, "fsync", "COMMIT00.TMP"));
  ASSERT_TRUE(fs::exists("USER/COMMIT00.TMP"));
  ASSERT_FALSE(fs::exists("USER/COMMIT00.REC"));
  ASSERT_GT(leftovers({"DATA"}).size(), 0U);
  if (GetParam() != "COMMIT00.TMP") fs::rename("USER/COMMIT00.TMP", "USER/" + GetParam());

  start_any_program();
  EXPECT_EQ(leftovers({"USER", "DATA"}), std::vector<std::string>{});
  EXPECT_TRUE(files() == before) << differences(files(), before, before);
}

INSTANTIATE_TEST_SUITE_P(Named, AStagedRecord,
                         testing::Values("COMMIT00.TMP", "commit00.tmp", "Commit00.Tmp"),
                         [](const auto& row) {
                           std::string name = row.param;
                           std::ranges::replace(name, '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace korvo::test
