// Repair and Shrink of the File Fixer, and a saved report format with its sort, cut short by a full
// disk, a hang-up or a closed line at a spread of their writes, and by file-size limits: no record
// is lost, nothing that failed is said to be done, and a run with room puts everything right.

#include <csignal>
#include <set>

#include "core/dictionary/file_set.h"
#include "core/records/operations.h"
#include "harness/keys.h"
#include "support/company.h"
#include "support/layouts.h"

namespace korvo::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// At the `nth` write to the files the disk fills up and stays full, or the terminal hangs up, or
/// the line is closed while the program stands still; or no file can grow beyond `nth` bytes.
struct Fault {
  enum Kind { full_disk, hang_up, line_closed, size_limit } kind;
  int nth;

  bool ends_the_program() const { return kind == hang_up || kind == line_closed; }

  std::string injection() const {
    if (kind == full_disk) return format_to_buffer("error=ENOSPC:when=%d+", nth);
    return format_to_buffer("signal=%s:when=%d", kind == hang_up ? "SIGHUP" : "SIGSTOP", nth);
  }
};

void PrintTo(const Fault& fault, std::ostream* out) {
  static constexpr std::array kNames{"full disk", "hang-up", "line closed"};
  if (fault.kind == Fault::size_limit) {
    *out << "files limited to " << fault.nth << " bytes";
  } else {
    *out << kNames[fault.kind] << " at write " << fault.nth;
  }
}

/// Where strace tells of the stop; the process state alone does not tell it from a traced call.
constexpr const char* kStopLog = "STOPS.LOG";

class FaultTest : public SiteTest {
 protected:
  /// Only the writes to `files`, which need not exist yet, are counted.
  Launch under_strace(Launch program, const std::vector<std::string>& files,
                      const std::vector<std::string>& options) const {
    program.prefix = {"strace", "-e", "trace=pwrite64"};
    program.prefix.insert(program.prefix.end(), options.begin(), options.end());
    for (const std::string& file : files) {
      program.prefix.push_back("-P");
      program.prefix.push_back(site.path(file));
    }
    return program;
  }

  Launch faulty(Launch program, const std::vector<std::string>& files, const Fault& fault) const {
    if (fault.kind == Fault::size_limit) {
      program.file_size_limit = fault.nth;
      return program;
    }
    const std::string log = fault.kind == Fault::line_closed ? site.path(kStopLog) : "/dev/null";
    return under_strace(program, files, {"-o", log, "-e", "inject=pwrite64:" + fault.injection()});
  }

  /// Faults of each kind at the first write, the last and a spread between, as counted in a run
  /// with room; then the limits, each of which should cut a file short.
  std::vector<Fault> faults(const Launch& program, const std::vector<std::string>& files,
                            const std::function<void(Terminal&)>& dialogue,
                            std::initializer_list<int> limits) {
    const std::string log = site.path("WRITES.LOG");
    {
      Terminal terminal(under_strace(program, files, {"-o", log}));
      dialogue(terminal);
    }
    const std::string trace = site.read("WRITES.LOG");
    std::filesystem::remove(log);
    int count = 0;
    for (size_t at = 0; (at = trace.find("pwrite64(", at)) != std::string::npos; ++at) ++count;
    EXPECT_GT(count, 0);

    constexpr int kPoints = 12;
    std::set<int> writes;
    for (int point = 0; point < kPoints; ++point)
      writes.insert(1 + (count - 1) * point / (kPoints - 1));
    std::vector<Fault> faults;
    for (const Fault::Kind kind : {Fault::full_disk, Fault::hang_up, Fault::line_closed}) {
      for (const int nth : writes) faults.push_back({kind, nth});
    }
    for (const int bytes : limits) faults.push_back({Fault::size_limit, bytes});
    return faults;
  }

  /// The files of the site, USER/ and DATA/, so that none is left behind.
  static std::set<std::string> listing() {
    std::set<std::string> names;
    for (const char* folder : {".", "USER", "DATA"}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().string());
    }
    return names;
  }

  /// Sees a faulty run to its end: answers every message until `end` shows or the program ends,
  /// or closes the line at the stop.
  void finish(Terminal& terminal, const Fault& fault, std::string_view end) const {
    if (fault.kind == Fault::line_closed) {
      const auto is_stopped = [&] {
        return site.read(kStopLog).find("--- stopped by SIGSTOP") != std::string::npos;
      };
      ASSERT_TRUE(terminal.wait_until(is_stopped, "a stop at the write"));
      terminal.hang_up();
      kill(terminal.process_id(), SIGCONT);
      std::filesystem::remove(site.path(kStopLog));
    }
    if (fault.ends_the_program()) {
      // Every key was read before the fault, so the program ends at its next wait for one.
      EXPECT_EQ(terminal.wait_for_exit(), 255) << terminal.picture();
      terminal.hang_up();
      return;
    }
    for (int message = 0; message < 10 && terminal.is_running() && !terminal.shows(end); ++message)
      ASSERT_TRUE(terminal.press(kEnter)) << terminal.picture();
  }
};

// Repair -------------------------------------------------------------------------------------

const std::string kInvoices = "DATA/KVAR0106.DAT";
const std::vector<std::string> kRepairFiles = {kInvoices, "USER/KVAR01FR.DAT", "USER/KVAR01FR.NEW"};
constexpr double kBadAmount = 2e9;

/// Invoices of which every other has an amount that Repair clears, in a file whose header and
/// FR.DAT count are wrong.
class RepairFaults : public FaultTest {
 protected:
  RepairFaults() {
    define_stations();
    install_company(kReceivables);
    for (int number = 1; number <= 3; ++number)
      add_record(open_file(kReceivables, 1), {{18, "C" + std::to_string(number)}});
    for (int number = 1; number <= 8; ++number) {
      add_record(open_file(kReceivables, 6), {{69, 1 + number % 3},
                                              {72, "INV" + std::to_string(number)},
                                              {75, number % 2 ? kBadAmount : 10.0 * number}});
    }
    site.write(kInvoices, site.read(kInvoices).replace(7, 1, "\x05"));
    miscount_in_dictionary();
    before = read_records(kReceivables, 6);
    mended = before;
    for (auto& [number, fields] : mended) {
      if (fields[75] == FieldValue(kBadAmount)) fields[75] = 0.0;
    }
  }

  static void miscount_in_dictionary() {
    OpenFile file;
    FileDictionary dictionary;
    ASSERT_OK(open_file_dictionary(kReceivables, OpenMode::exclusive, file, dictionary));
    dictionary.find(6)->record.records_built = 140;
    ASSERT_OK(write_file_record(*dictionary.find(6), file));
  }

  /// Of the invoices alone, or of every file.
  void start(Terminal& terminal) const {
    ASSERT_TRUE(enter(terminal, {"R", "KVAR", "01", selected, ""}));
    terminal.type("Y" + kEnter);
  }

  void repair(Terminal& terminal) const {
    start(terminal);
    ASSERT_TRUE(terminal.settle());
    if (selected == "A") {
      ASSERT_TRUE(terminal.shows("The keys must be rebuilt")) << terminal.picture();
      ASSERT_TRUE(terminal.press(kEnter));
    }
    ASSERT_TRUE(terminal.shows(selected == "A" ? "( 16 ) File(s) were Repaired."
                                               : "( 1 ) File(s) were Repaired."))
        << terminal.picture();
    ASSERT_TRUE(terminal.shows("KVAR0106.DAT Done."));
  }

  /// Each invoice is there, as it was or mended.
  void expect_none_lost() {
    const auto now = read_records(kReceivables, 6);
    ASSERT_EQ(now.size(), before.size());
    for (const auto& [number, fields] : now) {
      ASSERT_TRUE(before.contains(number)) << number;
      EXPECT_TRUE(fields == before[number] || fields == mended[number]) << number;
    }
  }

  std::map<int32_t, Fields> before;
  std::map<int32_t, Fields> mended;
  std::string selected;
};

TEST_F(RepairFaults, NothingIsLostAndARepairWithRoomMendsAll) {
  const std::string data = site.read(kInvoices);
  const std::string dictionary = site.read("USER/KVAR01FR.DAT");
  const std::set<std::string> files = listing();
  const auto dialogue = [&](Terminal& terminal) { repair(terminal); };
  for (const char* file : {"6", "A"}) {
    selected = file;
    site.write(kInvoices, data);
    site.write("USER/KVAR01FR.DAT", dictionary);
    for (const Fault& fault : faults(launch("KVFX0002.EXE"), kRepairFiles, dialogue, {100, 5000})) {
      SCOPED_TRACE(testing::PrintToString(fault) + " of file " + selected);
      site.write(kInvoices, data);
      site.write("USER/KVAR01FR.DAT", dictionary);
      {
        Terminal terminal(faulty(launch("KVFX0002.EXE"), kRepairFiles, fault));
        start(terminal);
        finish(terminal, fault, "File(s) were");
        // The other files are repaired all the same.
        if (!fault.ends_the_program()) {
          EXPECT_THAT(terminal.received(), HasSubstr("Message Number"));
          EXPECT_THAT(terminal.received(), Not(HasSubstr("KVAR0106.DAT Done.")));
          EXPECT_FALSE(terminal.shows("( 1 ) File(s)") || terminal.shows("( 16 ) File(s)"))
              << terminal.picture();
        }
      }
      expect_none_lost();
      EXPECT_EQ(listing(), files);
      {
        Terminal terminal(launch("KVFX0002.EXE"));
        repair(terminal);
      }
      if (selected == "A") {
        Terminal terminal(launch_utility(12));
        ASSERT_TRUE(enter(terminal, {"R", "KVAR", "01", "A", "Y"}));
      }
      EXPECT_EQ(read_records(kReceivables, 6), mended);
      EXPECT_TRUE(is_sound(kReceivables, 6));
      EXPECT_EQ(listing(), files);
      if (HasFailure()) return;
    }
  }
}

// Shrink -------------------------------------------------------------------------------------

const std::string kCustomers = "DATA/KVAR0101.DAT";
const std::vector<std::string> kShrunkFiles = {kCustomers,          "DATA/KVAR0106.DAT",
                                               "DATA/KVAR0108.DAT", "DATA/KVAR0115.DAT",
                                               "DATA/KVAR0116.DAT", "USER/KVAR01FR.DAT"};

/// The work files of a shrink of any file, and their replacements of the files.
std::vector<std::string> shrink_writes() {
  std::vector<std::string> files = {"DATA/WORK00.DAT", "DATA/WORKLIST.DAT", "USER/KVAR01FR.NEW"};
  for (int file = 1; file <= 16; ++file)
    files.push_back(format_to_buffer("DATA/KVAR01%02d.NEW", file));
  return files;
}

/// Customers with gaps between them, and invoices that name them by their record numbers.
class ShrinkFaults : public FaultTest {
 protected:
  ShrinkFaults() {
    define_stations();
    install_company(kReceivables);
    const OpenFile customers = open_file(kReceivables, 1);
    for (int number = 1; number <= 12; ++number)
      add_record(customers, {{18, "C" + std::to_string(number)}});
    for (const int gap : {1, 4, 5, 9}) EXPECT_OK(delete_data_record(gap, customers));
    for (const int customer : {2, 3, 6, 6, 8, 10, 12, 12})
      add_record(open_file(kReceivables, 6),
                 {{69, customer}, {72, "INV" + std::to_string(customer)}});
    owners = invoice_owners();
  }

  /// The number of each invoice's customer.
  static std::multiset<std::string> invoice_owners() {
    const auto customers = read_records(kReceivables, 1);
    std::multiset<std::string> owners;
    for (const auto& [number, invoice] : read_records(kReceivables, 6)) {
      const auto owner = customers.find(get<int32_t>(invoice.at(69)));
      owners.insert(owner == customers.end() ? "none" : get<std::string>(owner->second.at(18)));
    }
    return owners;
  }

  std::string files() const {
    std::string bytes;
    for (const std::string& name : kShrunkFiles) bytes += site.read(name);
    return bytes;
  }

  /// Of the customers alone, or of every file.
  void start(Terminal& terminal) const {
    ASSERT_TRUE(enter(terminal, {"S", "KVAR", "01", selected}));
    terminal.type("Y" + kEnter);
  }

  void shrink(Terminal& terminal) const {
    start(terminal);
    ASSERT_TRUE(terminal.settle());
    ASSERT_TRUE(terminal.shows("Reorganize and relink")) << terminal.picture();
  }

  void reorganize_and_relink() {
    for (const int utility : {12, 14}) {
      Terminal terminal(launch_utility(utility));
      ASSERT_TRUE(enter(terminal, {"R", "KVAR", "01", "A", "Y"}));
      ASSERT_TRUE(terminal.shows("Select- Quit")) << terminal.picture();
    }
  }

  /// The customers keep their order, without gaps, and each invoice its customer.
  void expect_shrunk() {
    const auto customers = read_records(kReceivables, 1);
    std::vector<std::string> numbers;
    for (const auto& [number, fields] : customers)
      numbers.push_back(get<std::string>(fields.at(18)));
    EXPECT_THAT(numbers, testing::ElementsAre("C2", "C3", "C6", "C7", "C8", "C10", "C11", "C12"));
    EXPECT_EQ(customers.rbegin()->first, 8);
    EXPECT_EQ(invoice_owners(), owners);
  }

  std::multiset<std::string> owners;
  std::string selected;
};

TEST_F(ShrinkFaults, NothingIsLostAndAShrinkWithRoomCompletes) {
  std::map<std::string, std::string> saved;
  for (const std::string& name : listing()) {
    if (std::filesystem::is_regular_file(name)) saved[name] = site.read(name);
  }
  const std::string before = files();
  const std::set<std::string> names = listing();
  const auto dialogue = [&](Terminal& terminal) { shrink(terminal); };
  for (const char* file : {"1", "A"}) {
    selected = file;
    for (const auto& [name, bytes] : saved) site.write(name, bytes);
    for (const Fault& fault :
         faults(launch("KVFX0002.EXE"), shrink_writes(), dialogue, {100, 2200, 5000})) {
      SCOPED_TRACE(testing::PrintToString(fault) + " of file " + selected);
      for (const auto& [name, bytes] : saved) site.write(name, bytes);
      {
        Terminal terminal(faulty(launch("KVFX0002.EXE"), shrink_writes(), fault));
        start(terminal);
        finish(terminal, fault, "Select- Quit");
        if (!fault.ends_the_program()) {
          EXPECT_THAT(terminal.received(), HasSubstr("Message Number"));
        }
        // A shrink of every file goes on to the next file after one fails, and asks for the
        // reorganization of the files already shrunk.
        if (!fault.ends_the_program() && selected == "1") {
          EXPECT_THAT(terminal.received(), Not(HasSubstr("Done.")));
          EXPECT_THAT(terminal.received(), Not(HasSubstr("Reorganize and relink")));
          EXPECT_TRUE(files() == before);
        }
      }
      EXPECT_EQ(invoice_owners(), owners);
      if (files() != before && selected == "1") expect_shrunk();
      EXPECT_EQ(listing(), names);
      {
        Terminal terminal(launch("KVFX0002.EXE"));
        shrink(terminal);
      }
      reorganize_and_relink();
      expect_shrunk();
      for (const int number : {1, 6, 8, 15, 16})
        EXPECT_TRUE(is_sound(kReceivables, number)) << number;
      EXPECT_EQ(listing(), names);
      if (HasFailure()) return;
    }
  }
}

// Save of a report format --------------------------------------------------------------------

const std::string kLayouts = "USER/KVAR01PL.DAT";
/// The sort's job and work files lie in the folder of the station's work files.
const std::vector<std::string> kSaveWrites = {"WORK00.DAT",  "SORT000.DAT",       "SORT100.DAT",
                                              "SORT200.DAT", "USER/KVAR01PL.NEW", kLayouts};

/// A section to edit, in front of a format that takes the sort more than one run.
class SaveFaults : public FaultTest {
 protected:
  SaveFaults() {
    std::string source = "format 1 1 Main\nsection 1 Body\ntext 1 1 \"The first line\"\n";
    source += "format 1 2 Big\n";
    for (int section = 1; section <= 40; ++section) {
      source += format_to_buffer("section %d Part%d length=40\n", section, section);
      for (int line = 1; line <= 40; ++line)
        source += format_to_buffer("text %d 1 \"Line %d of %d\"\n", line, line, section);
    }
    site.write(kLayouts, compile_layouts(source));
  }

  static void start(Terminal& terminal) {
    ASSERT_TRUE(enter(terminal, {"S", "R", "KVAR", "01", "1", "1", "1", "Q", "E", "A", "Firm"}));
    ASSERT_TRUE(terminal.press(kTab));
    ASSERT_TRUE(enter(terminal, {"Q", "S", "S"}));
    terminal.type("Y" + kEnter);
  }

  static void save(Terminal& terminal) {
    start(terminal);
    ASSERT_TRUE(terminal.settle());
    ASSERT_TRUE(terminal.row_shows(22, "Quit,Section Mode,Edit Mode,Format Mode:"))
        << terminal.picture();
  }
};

TEST_F(SaveFaults, NothingIsLostAndASaveWithRoomStoresTheSection) {
  const std::string before = site.read(kLayouts);
  const std::vector<Fault> all = faults(launch_utility(11), kSaveWrites, save, {100, 20000, 59000});
  const std::string saved = site.read(kLayouts);
  const std::set<std::string> names = listing();
  EXPECT_THAT(listing_of(layout_records(saved), "1.1.1 1,1"),
              testing::ElementsAre("1.1.1 1,1 Firmfirst line"));
  for (const Fault& fault : all) {
    SCOPED_TRACE(testing::PrintToString(fault));
    site.write(kLayouts, before);
    {
      Terminal terminal(faulty(launch_utility(11), kSaveWrites, fault));
      start(terminal);
      finish(terminal, fault, "Not Saved");
      // The sort fails after the file was stored in order, and ends the program.
      if (!fault.ends_the_program()) {
        EXPECT_TRUE(terminal.shows("The Section Was Not Saved.") || terminal.shows("Write error") ||
                    terminal.shows("Write fail"))
            << terminal.picture();
      }
    }
    const std::string after = site.read(kLayouts);
    EXPECT_TRUE(after == before || after == saved);
    EXPECT_EQ(listing(), names);
    Terminal terminal(launch_utility(11));
    if (after == before) {
      save(terminal);
      EXPECT_TRUE(site.read(kLayouts) == saved);
    }
    ASSERT_TRUE(enter(terminal, {"S", "R", "KVAR", "01", "1", "1", "1"}));
    EXPECT_EQ(terminal.row(6), "Firmfirst line") << terminal.picture();
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace korvo::test
