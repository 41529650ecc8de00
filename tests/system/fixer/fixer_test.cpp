/*
 * Drives KVFX0002.EXE, which diagnoses, repairs and shrinks data files, and checks its screens,
 * its reports and the files it leaves. The fixture installs two customers and an invoice linked to
 * the second; tests then damage, remove or lock files, or run the program under strace so that a
 * chosen system call fails. The shrink tests follow one change across programs: its record,
 * USER/COMMIT00.REC, stays while files wait to be put in place, and the next program finishes the
 * change and deletes it.
 */
#include <gmock/gmock.h>
#include <sys/syscall.h>

#include <sstream>

#include "core/file_names.h"
#include "core/records/operations.h"
#include "engines/reorganize/reorganize.h"
#include "harness/keys.h"
#include "support/company.h"
#include "support/site.h"

namespace korvo::test {
namespace {

using namespace std::string_literals;
using testing::EndsWith;
using testing::HasSubstr;

const std::string kCustomers = "DATA/KVAR0101.DAT";
const std::string kSelectLine = "Select- Quit,Diagnose,Repair,Shrink:";

// A failure prints the whole screen. `terminal` is written out twice, so pass a plain name and not
// a call.
#define EXPECT_SHOWS(terminal, text) EXPECT_TRUE((terminal).shows(text)) << (terminal).picture()

/// Customers C1 and C3, the second with an invoice.
class FixerTest : public SiteTest {
 protected:
  // The customers lie in records 1 and 3, which gives a shrink something to do: C3 moves to record
  // 2, and the invoice's link must follow it.
  FixerTest() {
    define_stations();
    install_with_customers(kReceivables, 2);
    add_invoice(10.0);
  }

  // Field 69 links the invoice to customer record 3. The constructor's own invoice is record 1 of
  // file 6, so those that a test adds start at 2.
  static void add_invoice(double amount) {
    add_record(open_file(kReceivables, 6), {{69, 3}, {72, "INV1"}, {75, amount}});
  }

  Launch fixer() const { return launch("KVFX0002.EXE"); }

  /// The `nth` such call on the file fails, and so do all later ones.
  Launch fixer_failing(const std::string& call, const std::string& file, int nth) const {
    Launch failing = fixer();
    // With -P strace counts just the calls on this file. The closing + keeps the fault on, so that
    // trying again does not help the program.
    failing.prefix = {"strace",
                      "-o",
                      "/dev/null",
                      "-P",
                      site.path(file),
                      "-e",
                      "inject=" + call + ":error=EIO:when=" + std::to_string(nth) + "+"};
    return failing;
  }
};

TEST_F(FixerTest, ChecksEachEntryAndStepsBack) {
  Terminal terminal(fixer());
  ASSERT_TRUE(terminal.press(kF1));
  EXPECT_SHOWS(terminal, "DIAGNOSE reads every record");
  ASSERT_TRUE(terminal.press(kEscape));
  // An entry that is not refused can still leave the cursor where it was, as KVA does, so the two
  // are checked apart. A failed ASSERT leaves just the lambda, and the test goes on with the next
  // entry.
  const auto expect_answer = [&](const std::string& entry, bool refused, Position next) {
    ASSERT_TRUE(enter(terminal, {entry}));
    EXPECT_EQ(terminal.shows("Invalid entry"), refused) << entry << terminal.picture();
    EXPECT_EQ(terminal.cursor(), next) << entry;
  };
  expect_answer("S", false, {2, 17});
  expect_answer("KVA", false, {2, 17});
  expect_answer("KVZZ", true, {2, 17});
  expect_answer("kvar", false, {3, 17});
  expect_answer("00", true, {3, 17});
  expect_answer("01", false, {5, 17});
  EXPECT_SHOWS(terminal, "Acme Ltd");
  EXPECT_EQ(terminal.find("13 - Customer Sales History"), (Position{9, 42}));
  for (const char* file : {"", "2", "14", "17", "-1"}) expect_answer(file, true, {5, 17});
  // One step back each from the file, the company and the application.
  ASSERT_TRUE(terminal.press(kUp + kUp + kUp));
  EXPECT_SHOWS(terminal, kSelectLine);
}

TEST_F(FixerTest, AHelpKeyStaysUntilEscape) {
  Launch keys_only = fixer();
  keys_only.environment["QHELP"] = "1";
  Terminal terminal(keys_only);
  ASSERT_TRUE(terminal.press(kF1));
  EXPECT_SHOWS(terminal, "Help for application:KVFX:");
  ASSERT_TRUE(terminal.press(kEnter + "X"));
  EXPECT_SHOWS(terminal, "Help for application:KVFX:");
  ASSERT_TRUE(terminal.press(kEscape));
  EXPECT_FALSE(terminal.shows("Help for application")) << terminal.picture();
  EXPECT_SHOWS(terminal, kSelectLine);
}

TEST_F(FixerTest, AsksForTheSystemManagersCode) {
  const std::string name = "USER/KVAR01DS.DAT";
  // The two bytes at 2 * 216 + 2 * 104 = 640 hold the code, high byte first: 0x002A is 42, so 41
  // is refused and 42 let in. The `s` suffix keeps the leading zero byte, which would otherwise
  // end the string.
  site.write(name, site.read(name).replace(2 * 216 + 2 * 104, 2, "\0\x2A"s));
  Terminal terminal(fixer());
  ASSERT_TRUE(enter(terminal, {"R", "KVAR", "01", "41"}));
  EXPECT_SHOWS(terminal, "Authorization refused.");
  ASSERT_TRUE(enter(terminal, {"", "", "R", "KVAR", "01", "42"}));
  EXPECT_SHOWS(terminal, "File(s) Within Application:");
}

TEST_F(FixerTest, TheDetailReportNamesEachRecordAndHasPages) {
  // Eleven lines of heading and two for each of the 30 errors make at least 71 lines, more than
  // the 66 of a page.
  for (int count = 0; count < 30; ++count) add_invoice(2e9);
  Terminal terminal(fixer());
  ASSERT_TRUE(enter(terminal, {"D", "KVAR", "01", "6", "D", "F", "REPORT"}));
  EXPECT_SHOWS(terminal, kSelectLine);

  const std::string report = site.read("REPORT"), rule = std::string(79, '=') + "\r\n";
  // Record 2 is the first one named, since record 1, the fixture's invoice of 10.0, has nothing
  // wrong with it.
  EXPECT_THAT(
      report,
      testing::StartsWith(
          " \r\n"
          "                             Data File Diagnostics                 Page   1\r\n"
          "                             00-Dovra Systems, Inc.\r\n"
          " \r\n"
          "Application:KVAR\r\n"
          "Company    :01-Acme Ltd\r\n" +
          rule +
          "File Name   :Record Number:Description of problem found: What 'Repair' will do\r\n" +
          rule +
          " \r\n"
          "KVAR0106.DAT Total Records:       150: FR:       150:\r\n"
          "                      2    Invalid Number                    Clean Field.   \r\n"
          "    Inv. No.:INV1    : Cust. No.:C3    :\r\n"));
  const std::string first_page = report.substr(0, report.find("Page   2"));
  // The extra one is the blank line that opens the heading of page 2, ahead of the line with the
  // page number.
  EXPECT_EQ(std::ranges::count(first_page, '\n'), 66 + 1);
  EXPECT_THAT(report, HasSubstr("( 1 ) File(s) were Diagnosed. (30 Error(s) )\r\n"));
}

TEST_F(FixerTest, TheExtendedSummaryCountsByFieldOnTheScreen) {
  // An amount too large in either direction is an error of field 75, so the two share one line
  // with 2 occurrences.
  add_invoice(2e9);
  add_invoice(-2e9);
  Launch extended = fixer();
  extended.environment["DEBUG"] = "01";
  Terminal terminal(extended);
  ASSERT_TRUE(enter(terminal, {"D", "KVAR", "01", "6", "S", "S"}));
  EXPECT_SHOWS(terminal, "Extended Reporting Mode.");
  EXPECT_EQ(terminal.row(23), "             Dn:   75: Number of Occurences:         2:");
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_SHOWS(terminal, "Number of records to Delete:         0: Errors Found:         2:");
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_SHOWS(terminal, "( 1 ) File(s) were Diagnosed. (2 Error(s) )");
}

TEST_F(FixerTest, RepairGoesOnPastFilesThatCannotBeOpened) {
  add_invoice(2e9);
  std::filesystem::remove("DATA/KVAR0107.DAT");
  const OpenFile held = open_file(kReceivables, 8);
  Terminal terminal(fixer());
  ASSERT_TRUE(enter(terminal, {"R", "KVAR", "01", "A", "", "Y", "", "", "", ""}));
  EXPECT_SHOWS(terminal, "The keys must be rebuilt");
  ASSERT_TRUE(enter(terminal, {""}));
  // A run over all files counts 16 when none is left out, as in the test that recreates the
  // dictionaries. The missing file 7 and the locked file 8 leave 14.
  EXPECT_SHOWS(terminal, "( 14 ) File(s) were Repaired.");
  for (const char* word : {"KVAR0106.DAT Done.", "KVAR0107.DAT  Missing.", "KVAR0108.DAT  Locked.",
                           "Key 5         Done."})
    EXPECT_SHOWS(terminal, word);
  // Record 2 is the invoice added above; cleaning its amount leaves 0.
  EXPECT_EQ(read_records(kReceivables, 6)[2][75], FieldValue(0.0));
}

TEST_F(FixerTest, ADamagedKeyPartIsNamedUnderItsOwnNumber) {
  FileDictionary dictionary = read_dictionary(kReceivables);
  const auto parts = part_extents(dictionary.parts_of(1), &FileRecord::records_built);
  ASSERT_EQ(dictionary.find(1)->key_files()[2].file, 4);
  // The keys lie inside the customers' file. The parts start with the data itself, so
  // key_files()[2], which is file 4, has its extent in parts[3]. Just the state byte in that key's
  // header is changed.
  site.write(kCustomers,
             site.read(kCustomers).replace(parts[3].base + offsetof(KeyFileHeader, state), 1, "Y"));
  // The first run diagnoses file 1 alone and does not meet this gap; the second goes over all
  // files and does.
  std::filesystem::remove("DATA/KVAR0107.DAT");

  Terminal terminal(fixer());
  ASSERT_TRUE(enter(terminal, {"D", "KVAR", "01", "1", "D", "F", "REPORT"}));
  EXPECT_SHOWS(terminal, "The keys must be rebuilt");
  EXPECT_SHOWS(terminal, "KVAR0104.DAT");
  // With the report in a file this is the run's last wait.
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_EQ(terminal.row(9), "KVAR0101.DAT Done.");
  // The damaged key gets no "Done." after its name, though the data file on the row above does.
  EXPECT_EQ(terminal.row(10), "KVAR0104.DAT") << terminal.picture();
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_SHOWS(terminal, kSelectLine);
  const std::string report = site.read("REPORT");
  EXPECT_THAT(report, HasSubstr("KVAR0101.DAT Total Records:"));
  EXPECT_THAT(report, HasSubstr(" \r\nKey 4\r\n" + std::string(39, ' ') +
                                "Key Part Damaged. - Reorganize.\r\n"));
  EXPECT_THAT(report, HasSubstr("( 1 ) File(s) were Diagnosed. (1 Error(s) )"));

  // Among all files the others are done, and a file that cannot be opened leaves the heading to
  // the file before it.
  ASSERT_TRUE(enter(terminal, {"D", "KVAR", "01", "A", "S", "S", "", ""}));
  EXPECT_SHOWS(terminal, "KVAR0107.DAT");
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_EQ(terminal.row(8), "KVAR0106.DAT.");
  EXPECT_THAT(terminal.row(7), EndsWith("Record:       150 of        150:"));
  ASSERT_TRUE(enter(terminal, {""}));
  // Again 14 of 16: key 4 is damaged and file 7 is missing. The one error is the key's, so a
  // missing file adds none.
  EXPECT_SHOWS(terminal, "( 14 ) File(s) were Diagnosed. (1 Error(s) )");
  // The blanks after KVAR0104.DAT are part of the check: no word such as "Done." may follow it.
  for (const char* entry : {"KVAR0101.DAT Done.", "Key 3         Done.", "KVAR0104.DAT   ",
                            "Key 5         Done.", "KVAR0106.DAT Done.", "KVAR0107.DAT  Missing."})
    EXPECT_SHOWS(terminal, entry);
}

TEST_F(FixerTest, AFileWhoseDictionaryIsHeldIsNotDone) {
  Terminal terminal(fixer());
  ASSERT_TRUE(enter(terminal, {"R", "KVAR", "01", "1", ""}));
  // Held only once the program waits for its last answer, since it needs the dictionary itself to
  // get that far. The repair then meets the hold when it starts.
  OpenFile held;
  ASSERT_OK(open_record_file(file_dictionary_file(kReceivables), OpenMode::exclusive, held));
  ASSERT_TRUE(enter(terminal, {"Y"}));
  EXPECT_SHOWS(terminal, "The file is in use");
  ASSERT_TRUE(enter(terminal, {"", ""}));
  EXPECT_SHOWS(terminal, "KVAR0101.DAT  FR Error.");
  EXPECT_SHOWS(terminal, "( 0 ) File(s) were Repaired.");
}

TEST_F(FixerTest, ADiskThatFailsIsShownAndTheFileIsNotDone) {
  // A damaged byte gives Repair something to write, so that the faults in pwrite64 and fsync have
  // a call to hit.
  site.write(kCustomers, site.read(kCustomers).replace(7, 1, "\x09"));
  const std::string before = site.read(kCustomers);
  for (const auto& [call, nth] : {std::pair{"pread64", 1}, {"pwrite64", 1}, {"fsync", 1}}) {
    SCOPED_TRACE(call);
    // Checked at the start of a pass, so it tells what the pass before has left: a failed read or
    // write must have changed no byte.
    EXPECT_TRUE(site.read(kCustomers) == before);
    Terminal terminal(fixer_failing(call, kCustomers, nth));
    ASSERT_TRUE(enter(terminal, {"R", "KVAR", "01", "1", "", "Y"}));
    while (!terminal.shows("File(s) were")) ASSERT_TRUE(enter(terminal, {""}));
    EXPECT_THAT(terminal.received(), HasSubstr("could not read or write"));
    EXPECT_SHOWS(terminal, "( 0 ) File(s) were Repaired.");
    EXPECT_FALSE(terminal.shows("Done."));
  }
}

TEST_F(FixerTest, AReadErrorAmongTheRecordsFreesNone) {
  const CompanyId id{"KVAP", "01"};
  const std::string name = "DATA/KVAP0101.DAT";
  install_company(id, "file 1 records=40 length=2000\n fields 5:T4\n");
  // All 40 records are in use, so one that the repair frees would show as a changed file.
  for (int count = 0; count < 40; ++count) add_record(open_file(id, 1), {{5, "V"}});
  const std::string before = site.read(name);

  // The first read goes through and all later ones fail, so the error falls after the repair has
  // begun. Records that could not be read must not be taken for unused ones.
  Terminal terminal(fixer_failing("pread64", name, 2));
  ASSERT_TRUE(enter(terminal, {"R", "KVAP", "01", "1", "", "Y", "", "", ""}));
  EXPECT_SHOWS(terminal, "( 0 ) File(s) were Repaired.");
  EXPECT_TRUE(site.read(name) == before);
}

TEST_F(FixerTest, OffersToCreateOnlyDictionariesThatAreMissing) {
  Terminal terminal(fixer());
  OpenFile held;
  // A dictionary that is there but held must lead to the message and back to the company number,
  // and not to an offer to create one.
  ASSERT_OK(open_record_file(file_dictionary_file(kReceivables), OpenMode::shared, held));
  ASSERT_TRUE(enter(terminal, {"R", "KVAR", "01"}));
  EXPECT_SHOWS(terminal, "The file is in use");
  ASSERT_TRUE(enter(terminal, {""}));
  EXPECT_EQ(terminal.cursor(), (Position{3, 17}));
  held.reset();

  for (const char* name : {"USER/KVAR01DS.DAT", "USER/KVAR01FR.DAT"}) std::filesystem::remove(name);
  // N at the last question backs out: no dictionary is written, and the entry starts again at the
  // application.
  ASSERT_TRUE(enter(terminal, {"01", "", "Y", "DATA/", "PROGS/", "N"}));
  EXPECT_EQ(terminal.cursor(), (Position{2, 17}));
  EXPECT_FALSE(std::filesystem::exists("USER/KVAR01FR.DAT"));

  // DATA without its slash is refused, though DATA/ was taken just above.
  ASSERT_TRUE(enter(terminal, {"", "01", "", "Y", "DATA"}));
  EXPECT_SHOWS(terminal, "That folder or variable cannot be used.");
  // The customers' file is not in this folder, so its full name is shown and the folders are asked
  // for again.
  ASSERT_TRUE(enter(terminal, {"FLOPPY/"}));
  EXPECT_SHOWS(terminal, "FLOPPY\\KVAR0101.DAT");
  ASSERT_TRUE(enter(terminal, {"", "DATA/", "PROGS/", "Y", "", "Y", ""}));
  EXPECT_SHOWS(terminal, "( 16 ) File(s) were Repaired.");
  EXPECT_TRUE(is_sound(kReceivables, 1));
  // The template's company record, and not that of the company whose DS.DAT was read before.
  const std::string model = site.read(company_dictionary_file(kReceivables.master()).path());
  // The first 216 bytes are the company record. It must equal the template's but for the first
  // three bytes, the company number and its closing zero, which the `s` suffix keeps.
  EXPECT_EQ(site.read("USER/KVAR01DS.DAT").substr(0, 216),
            model.substr(0, 216).replace(0, 3, "01\0"s));
}

TEST_F(FixerTest, OffersNoDictionaryInThePlaceOfOneThatLeadsNowhere) {
  const struct {
    std::string name;
    std::string shown;
  } dictionaries[] = {
      {"KVAR01DS.DAT", "The company's dictionary is on a disk that is not there."},
      {"KVAR01FR.DAT", "A link leads to nothing"},
  };
  for (const auto& [name, shown] : dictionaries) {
    SCOPED_TRACE(name);
    const std::string kept = site.read("USER/" + name);
    std::filesystem::remove("USER/" + name);
    // A link whose target is missing looks like a missing file to a check that follows links, and
    // a program that looked no further would offer to create the dictionary.
    std::filesystem::create_symlink(site.path("GONE/" + name), "USER/" + name);
    {
      Terminal terminal(fixer());
      ASSERT_TRUE(enter(terminal, {"R", "KVAR", "01"}));
      EXPECT_SHOWS(terminal, shown);
      ASSERT_TRUE(enter(terminal, {""}));
      EXPECT_EQ(terminal.cursor(), (Position{3, 17}));
    }
    EXPECT_TRUE(std::filesystem::is_symlink("USER/" + name));
    // The link goes first, so that the kept bytes come back as a plain file and the next
    // dictionary is tried alone.
    std::filesystem::remove("USER/" + name);
    site.write("USER/" + name, kept);
  }
}

TEST_F(FixerTest, ShrinksAllFilesAndEachDetailKeepsItsMaster) {
  Terminal terminal(fixer());
  ASSERT_TRUE(enter(terminal, {"S", "KVAR", "01", "A", "Y"}));
  EXPECT_SHOWS(terminal, "Reorganize and relink the company's files now.");
  ASSERT_OK(reorganize_files({kReceivables}));
  for (const int file : {1, 6, 7, 9, 14, 16}) EXPECT_TRUE(is_sound(kReceivables, file));
  // The link was 3 before. The customer is read through it as well, since the number 2 alone would
  // not show that C3 lies there.
  const int32_t master = get<int32_t>(read_records(kReceivables, 6)[1][69]);
  EXPECT_EQ(master, 2);
  EXPECT_EQ(read_records(kReceivables, 1)[master][18], FieldValue("C3"));
}

// The program itself finishes it as soon as it opens a file again, or else the next one does.
/// A shrink's rename that the disk refuses.
struct RenameRefusal {
  const char* name;
  const char* when;  ///< As strace counts the renames.
  bool waits;        ///< The shrink ends with its change waiting.
};

class ShrinkRenameTest : public FixerTest, public testing::WithParamInterface<RenameRefusal> {};

// A rename that the disk refuses once is tried again at once; one that it goes on refusing leaves
// the change to the next program, which says what the shrink would have said at its end.
TEST_P(ShrinkRenameTest, IsFinishedAtOnceOrByTheNextProgram) {
  Launch failing = fixer();
  // strace counts the program's renames from its start, so a rename added ahead of these would
  // move the fault to another file.
  failing.prefix = {"strace", "-o", "/dev/null", "-e",
                    std::string("inject=rename:error=ENOSPC:when=") + GetParam().when};
  {
    Terminal terminal(failing);
    ASSERT_TRUE(enter(terminal, {"S", "KVAR", "01", "1", "Y"}));
    if (GetParam().waits) {
      EXPECT_SHOWS(terminal, "Files of one change are not all in place yet.");
      EXPECT_SHOWS(terminal, "KVAR0101.DAT");
      ASSERT_TRUE(enter(terminal, {""}));
    }
    EXPECT_SHOWS(terminal, "Reorganize and relink the company's files now.");
    EXPECT_FALSE(terminal.shows("not all in place")) << "told once";
  }
  EXPECT_EQ(std::filesystem::exists(site.path("USER/COMMIT00.REC")), GetParam().waits);

  Terminal next(fixer());
  ASSERT_TRUE(next.settle());
  if (GetParam().waits) {
    EXPECT_SHOWS(next, "Reorganize and relink the company's files now.");
    ASSERT_TRUE(next.press(kEnter));
  }
  EXPECT_SHOWS(next, kSelectLine);
  EXPECT_EQ(read_records(kReceivables, 1).size(), 2);
  EXPECT_EQ(get<int32_t>(read_records(kReceivables, 6)[1][69]), 2);
  // Nothing but .DAT files may remain: no record of the change and no work file such as
  // KVAR01FR.NEW.
  for (const char* folder : {"DATA", "USER"}) {
    for (const auto& entry : std::filesystem::directory_iterator(site.path(folder)))
      EXPECT_THAT(entry.path().filename().string(), EndsWith(".DAT")) << entry.path();
  }
  EXPECT_FALSE(std::filesystem::exists(site.path("USER/COMMIT00.REC")));
}

INSTANTIATE_TEST_SUITE_P(Refused, ShrinkRenameTest,
                         testing::Values(RenameRefusal{"Once", "6", false},
                                         RenameRefusal{"FromThenOn", "6+", true}),
                         [](const auto& refusal) { return std::string(refusal.param.name); });

/// A fault of the disk once the record of a shrink's change has its name, as strace injects it,
/// after which the deletion of the record fails too.
struct FaultAfterTheRecord {
  const char* name;
  const char* call;
  const char* error;
  const char* naming;  ///< What the line of the call that fails shows of its file.
  const char* after;   ///< What a line before it shows, if anything.
  const char* reason;  ///< As the message tells it.
};

// The number of the call to fail is not written into the tests but read from a trace of the same
// shrink, so it stays right when the program comes to make more calls before it.
class ARecordThatCannotBeDeleted : public FixerTest,
                                   public testing::WithParamInterface<FaultAfterTheRecord> {
 protected:
  /// The files of the site's folders.
  std::map<std::string, std::string> all_files() const {
    // Keyed by full path. The trace lies in the site's root, outside both folders, and so stays
    // out of the snapshots.
    std::map<std::string, std::string> files;
    for (const char* folder : {"DATA", "USER"}) {
      for (const auto& entry : std::filesystem::directory_iterator(site.path(folder)))
        files[entry.path()] = site.read(entry.path().string());
    }
    return files;
  }

  /// Runs a shrink of the customers through strace with `options`, puts the files back as they
  /// were, and returns the number of the first call of `call` that names `naming` after a line
  /// that shows `after`.
  int nth_call(const std::vector<std::string>& options, const std::string& call,
               const std::string& naming, const std::string& after) {
    const std::map<std::string, std::string> before = all_files();
    const std::string trace = site.path("SHRINK.TRACE");
    Launch traced = fixer();
    // With -y strace shows the path behind a descriptor, as in fsync(5</site/USER>), so "/USER>"
    // fits the folder itself and not a file in it.
    traced.prefix = {"strace", "-y", "-o", trace, "-e", "trace=fsync,rename,renameat2,unlink"};
    traced.prefix.insert(traced.prefix.end(), options.begin(), options.end());
    {
      Terminal terminal(traced);
      EXPECT_TRUE(enter(terminal, {"S", "KVAR", "01", "1", "Y"}));
    }
    std::istringstream lines(site.read("SHRINK.TRACE"));
    std::filesystem::remove(trace);
    // Files that the run made go first, then the old bytes come back, so that the next run starts
    // from the same files and its calls can be counted alike.
    for (const auto& [name, bytes] : all_files()) {
      if (!before.contains(name)) std::filesystem::remove(name);
    }
    for (const auto& [name, bytes] : before) site.write(name, bytes);
    // Calls ahead of `after` count as well, since strace numbers them all. For two fsyncs, a
    // rename that shows COMMIT00.REC and then an fsync of USER, the answer is 3.
    int nth = 0;
    bool is_after = after.empty();
    for (std::string line; std::getline(lines, line);) {
      // The bracket keeps a renameat2( line from counting as a rename.
      const bool is_call = line.starts_with(call + "(");
      if (is_call) ++nth;
      if (is_call && is_after && line.find(naming) != std::string::npos) return nth;
      // Set after the check, so the line that first shows `after` cannot be the answer itself.
      is_after = is_after || line.find(after) != std::string::npos;
    }
    ADD_FAILURE() << "No " << call << " of " << naming;
    return 0;
  }
};

// Where the disk fails once the record has its name, before any file is in place, and then the
// record cannot be deleted, the record stays, and with it every work file that it names. The
// shrink says that its change waits, naming its files and why, and the next program finishes it.
TEST_P(ARecordThatCannotBeDeleted, KeepsItsWorkFilesAndTheChangeWaits) {
  const FaultAfterTheRecord& fault = GetParam();
  const std::string call = fault.call;
  const std::vector<std::string> first = {
      "-e", "inject=" + call + ":error=" + fault.error +
                ":when=" + std::to_string(nth_call({}, call, fault.naming, fault.after))};
  std::vector<std::string> both = first;
  // The deletion is counted in a run that already has the first fault, since that fault decides
  // which deletions come and in what order.
  both.insert(both.end(),
              {"-e", "inject=unlink:error=EIO:when=" +
                         std::to_string(nth_call(first, "unlink", "COMMIT00.REC", ""))});
  Launch failing = fixer();
  failing.prefix = {"strace", "-o", "/dev/null"};
  failing.prefix.insert(failing.prefix.end(), both.begin(), both.end());
  {
    Terminal terminal(failing);
    ASSERT_TRUE(enter(terminal, {"S", "KVAR", "01", "1", "Y"}));
    EXPECT_SHOWS(terminal, "Files of one change are not all in place yet.");
    EXPECT_SHOWS(terminal, fault.reason);
  }
  ASSERT_TRUE(std::filesystem::exists(site.path("USER/COMMIT00.REC")));
  EXPECT_TRUE(std::filesystem::exists(site.path("DATA/WORK00.DAT")));
  EXPECT_TRUE(std::filesystem::exists(site.path("USER/KVAR01FR.NEW")));

  Terminal next(fixer());
  ASSERT_TRUE(next.settle());
  EXPECT_SHOWS(next, "Reorganize and relink the company's files now.");
  EXPECT_FALSE(next.shows("can't finish")) << next.picture();
  EXPECT_FALSE(std::filesystem::exists(site.path("USER/COMMIT00.REC")));
  EXPECT_EQ(read_records(kReceivables, 1).size(), 2);
  EXPECT_EQ(get<int32_t>(read_records(kReceivables, 6)[1][69]), 2);
}

// In the first row "rename(" fits any line of that call, so the first rename is hit. In the second
// "/USER>" fits an fsync of the folder itself, taken after a line with the record's name. The
// reasons are the system's own texts for ENOSPC and EIO.
INSTANTIATE_TEST_SUITE_P(
    Fault, ARecordThatCannotBeDeleted,
    testing::Values(FaultAfterTheRecord{"FirstRenameRefused", "rename", "ENOSPC", "rename(", "",
                                        "No space left on device"},
                    FaultAfterTheRecord{"ItsNameNotSynced", "fsync", "EIO", "/USER>",
                                        "COMMIT00.REC", "Input/output error"}),
    [](const auto& row) { return std::string(row.param.name); });

// At a station's first start the change is finished before the station is specified, and that
// is another program's work: what the shrink would have said at its end is told all the same.
TEST_F(FixerTest, AChangeFinishedAtAStationsFirstStartIsTold) {
  Launch failing = fixer();
  failing.prefix = {"strace", "-o", "/dev/null", "-e", "inject=rename:error=ENOSPC:when=6+"};
  {
    Terminal terminal(failing);
    ASSERT_TRUE(enter(terminal, {"S", "KVAR", "01", "1", "Y"}));
    EXPECT_SHOWS(terminal, "Files of one change are not all in place yet.");
  }
  ASSERT_TRUE(std::filesystem::exists(site.path("USER/COMMIT00.REC")));
  // Without this file the station counts as new, and the program asks to specify it.
  std::filesystem::remove(site.path("USER/UTCONFIG.DAT"));

  Terminal first(launch("KORVO.EXE"));
  ASSERT_TRUE(first.settle());
  EXPECT_SHOWS(first, "Reorganize and relink the company's files now.");
  ASSERT_TRUE(first.press(kEnter));
  EXPECT_SHOWS(first, "Specify Station");
  EXPECT_FALSE(std::filesystem::exists(site.path("USER/COMMIT00.REC")));
}

TEST_F(FixerTest, TheGridTakesCompaniesOfTheAffectedApplication) {
  install_orders_and_billing();
  Terminal terminal(fixer());
  ASSERT_TRUE(enter(terminal, {"S", "KVOE", "01", "2"}));
  ASSERT_TRUE(terminal.press(kUp));
  EXPECT_EQ(terminal.cursor(), (Position{2, 17}));

  ASSERT_TRUE(enter(terminal, {"KVOE", "01", "2", "01", ""}));
  EXPECT_THAT(terminal.row(23), EndsWith("USER/KVBL01FR.DAT"));
  // 02 is typed twice. The first is taken and the second refused as a repeat, so row 9 shows it
  // once with the next place still open. The 01 typed before is not in the grid.
  ASSERT_TRUE(enter(terminal, {"", "02", "02"}));
  EXPECT_SHOWS(terminal, "Invalid entry");
  EXPECT_EQ(terminal.row(9), "   :KVBL:       :02:__:  :  :  :  :  :  :  :  :(Q=Quit)");
  ASSERT_TRUE(enter(terminal, {"Q", "Y"}));
  EXPECT_EQ(read_records(kBilling, 2)[1][125], FieldValue(1));
}

TEST_F(FixerTest, AShrinkShowsWhatItWaitsFor) {
  // Taking the room for a large work file may keep the disk busy for seconds.
  Launch slow = fixer();
  // The delay comes as the call is entered, so the program sits in its first fallocate for 20
  // seconds.
  slow.prefix = {"strace", "-o", "/dev/null", "-e", "inject=fallocate:delay_enter=20s:when=1"};
  Terminal terminal(slow);
  ASSERT_TRUE(enter(terminal, {"S", "KVAR", "01", "1"}));
  terminal.type("Y" + kEnter);
  const auto reserves = [&] { return is_in_system_call(terminal.process_id(), SYS_fallocate); };
  ASSERT_TRUE(terminal.wait_until(reserves, "the room to be taken"));
  EXPECT_TRUE(terminal.wait_for_row(20, "Verifying Adequate Work Space"));
  // Asked after the text has been seen: the call must still be running, or the text could have
  // come too late to explain the wait.
  EXPECT_TRUE(reserves()) << "The text came once the room was taken.";
}

}  // namespace
}  // namespace korvo::test
