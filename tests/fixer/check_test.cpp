/*
 * Damages the files of a small company at chosen bytes and checks what the data file check reports
 * and what it writes. The fixture keeps the sound bytes of both data files and the dictionary. A
 * typical test uses restore() and patch() to make one kind of damage, diagnose() to compare the
 * findings and prove that nothing was written, and repair() to mend the file and diagnose it
 * again. A repair does not rebuild keys, so tests that lose records or keys run reorganize_files()
 * before they ask is_sound().
 */
#include <gmock/gmock.h>

#include "core/records/operations.h"
#include "engines/reorganize/reorganize.h"
#include "engines/template_copy.h"
#include "fixer/diagnose/file_check.h"
#include "support/company.h"
#include "support/site.h"

namespace korvo::test {
namespace {

using namespace fixer;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using Findings = std::vector<std::string>;

const Company kPayables{Application::kvap, "01"};
// Taken from kPayables, which must stay above it: constants of one source file are set up from top
// to bottom.
const CompanyId kId = kPayables.id();
const std::string kVendors = "DATA/KVAP0101.DAT";
const std::string kNotes = "DATA/KVAP0104.DAT";
const std::string kDictionary = "USER/KVAP01FR.DAT";
// Record n starts at n * 48. Record 0 is the header, 1 to 6 are room for data, 7 is the free
// record and 8 the end record; in the vendors' file the key parts follow at 9 * 48 = 432. It has
// to agree with the lengths in the dictionary text below.
constexpr size_t kLength = 48;

const std::string kHeaderIsWrong = "File header does not agree with actual values.";
const std::string kNotActualSize = "FR Table does not agree with Actual Size.";
const std::string kNotHeaderSize = "FR Table does not agree with file header.";
const std::string kNoEnd = "New end of file record will be added to file.";
const std::string kNoFreeRecord = "Missing Deleted Record at end of file. - Will Add.";

std::string stored(double value) { return {reinterpret_cast<const char*>(&value), sizeof value}; }

/// Both files have room for six records and hold three.
class CheckTest : public SiteTest {
 protected:
  CheckTest() {
    install_company(kId, R"(
file 1 records=6 length=48
  header 200:D
  fields 5:T4 6:T8 7:D 8:J
  key 2 primary 5 nodes=7
  key 3 secondary 6 nodes=4
file 4 records=6 length=48
  fields 5:T4 6:T8
)");
    for (const int file : {1, 4}) {
      const OpenFile opened = open_file(kId, file);
      for (const char* key : {"V1", "V2", "V3"}) add_record(opened, {{5, key}, {6, "Name"}});
    }
    for (const std::string& name : {kVendors, kNotes, kDictionary}) sound[name] = site.read(name);
  }

  void restore() {
    for (const auto& [name, bytes] : sound) site.write(name, bytes);
  }

  // The bytes replace as many old ones, so the file keeps its size as long as the patch ends
  // within it.
  void patch(const std::string& name, size_t offset, const std::string& bytes) {
    site.write(name, site.read(name).replace(offset, bytes.size(), bytes));
  }

  Result check(const CheckRequest& request) {
    FileDictionary dictionary;
    OpenFile file;
    EXPECT_OK(open_file_dictionary(kId, OpenMode::shared, file, dictionary));
    // The dictionary is already in memory. Its file is closed here so that the check can open it
    // for itself, as a repair has to write to it.
    file.reset();
    findings.clear();
    CheckListener listener;
    listener.on_bad_field = [&](int32_t record, const FieldDescriptor& field,
                                const FieldCheck& found) {
      findings.push_back(format_to_buffer("%d %s %s", record, problem_text(found, field, true),
                                          action_text(found.verdict)));
    };
    // Lines with "Act.:" accompany a finding and are not findings themselves. Keeping them would
    // upset the comparison with the error count below.
    listener.on_detail = [&](std::string_view text) {
      if (text.find("Act.:") == text.npos) findings.emplace_back(text);
    };
    keys_were_damaged = false;
    listener.on_keys_damaged = [&] { keys_were_damaged = true; };
    ErrorTally tally;
    const Result result = check_data_file(request, dictionary, listener, tally).result;
    EXPECT_EQ(tally.errors, std::ssize(findings));
    return result;
  }

  Findings diagnose(int file) {
    const auto files = [&] {
      return site.read(kVendors) + site.read(kNotes) + site.read(kDictionary);
    };
    // All three files are compared, not just the one under check, because a repair may also write
    // the dictionary.
    const std::string before = files();
    EXPECT_OK(check({kPayables, file}));
    EXPECT_TRUE(files() == before) << "Diagnose wrote something";
    return findings;
  }

  void repair(int file) {
    // The third member asks for a repair. The diagnosis that follows replaces `findings`, so
    // afterwards they no longer tell what was mended.
    EXPECT_OK(check({kPayables, file, true}));
    EXPECT_THAT(diagnose(file), IsEmpty());
  }

  std::map<std::string, std::string> sound;
  Findings findings;
  bool keys_were_damaged = false;
};

TEST_F(CheckTest, FindsAndCleansImpossibleValues) {
  const std::string zeros(8, '\0'), blanks(8, ' ');
  // Offsets count from the start of record 2: field 5 is at 0, 6 at 4, 7 at 12 and 8 at 20. A
  // character with its top bit set loses that bit if the result can be printed: 0xC1 becomes 0x41,
  // an A. 0x81 would become 0x01, so that whole field is blanked. The s suffix keeps the zero
  // bytes, at which a plain literal would end.
  const struct {
    size_t offset;
    std::string bytes, problem, mended;
  } cases[] = {
      {12, stored(999999999.99), "", stored(999999999.99)},
      {12, stored(-999999999.0), "", stored(-999999999.0)},
      {12, stored(1e9), "Double Too Large dn:7:", zeros},
      {12, stored(-999999999.5), "Double Too Small dn:7:", zeros},
      {12, "\0\0\0\0\0\0\xF0\x7F"s, "isnan() Bad Double dn:7:", zeros},
      {12, "\0\0\0\0\0\0\xF0\xFF"s, "Double Too Small dn:7:", zeros},
      {12, "\0\0\0\0\0\0\xF8\xFF"s, "Comparison Bad Double dn:7:", zeros},
      {12, "\1\0\0\0\0\0\xF0\xFF"s, "Multi Bad Double dn:7:", zeros},
      {20, "\0\1\x1D\x59"s, "", "\0\1\x1D\x59"s},
      {20, "\0\1\x1D\x5A"s, "Bad date dn:8: ", "\0\0\0\0"s},
      {20, "\xFF\xFF\xFF\xFF", "Bad date dn:8: ", "\0\0\0\0"s},
      {4, "ABC\xC1    ", "Bad char dn:6:", "ABCA    "},
      {4,
       "\xC1"
       "BC\x81    ",
       "Bad char dn:6:", blanks},
      {4, "ABC\x7F    ", "Bad char dn:6:", blanks},
      {4, "ABC    \0"s, "Null 'T' dn:6:", blanks},
      {0, "V\xB2", "Bad char dn:5:", "V2"},
  };
  for (const auto& [offset, bytes, problem, mended] : cases) {
    SCOPED_TRACE(problem);
    restore();
    patch(kVendors, 2 * kLength + offset, bytes);
    EXPECT_EQ(diagnose(1),
              problem.empty() ? Findings{} : Findings{"2 " + problem + " Clean Field."});
    repair(1);
    // Compares the whole file, so a repair that touches anything besides the mended bytes fails.
    // Cases without a problem must come through unchanged.
    EXPECT_EQ(site.read(kVendors),
              std::string(sound[kVendors]).replace(2 * kLength + offset, mended.size(), mended));
  }
}

TEST_F(CheckTest, DeletesARecordWhoseKeyIsUnusableAndKeepsTheOthers) {
  auto expected = read_records(kId, 1);
  expected.erase(2);
  const std::pair<std::string, std::string> cases[] = {
      {"    ", "Empty Key"}, {"V\0"s, "Null 'T'"}, {"V\1", "Bad char"}};
  for (const auto& [key, problem] : cases) {
    restore();
    patch(kVendors, 2 * kLength, key);
    // Deleting the record alters the counts, so the header is reported as well, although its own
    // bytes were not touched.
    EXPECT_THAT(diagnose(1),
                ElementsAre("2 " + problem + " dn:5:,Primary Key Delete Record.", kHeaderIsWrong));
    repair(1);
    ASSERT_OK(reorganize_files({kId}));
    EXPECT_THAT(diagnose(1), IsEmpty());
    EXPECT_TRUE(is_sound(kId, 1));
    EXPECT_EQ(read_records(kId, 1), expected);
  }
}

TEST_F(CheckTest, CorrectsAKeyOfBlanksWithTheirTopBitSet) {
  patch(kVendors, 2 * kLength, "\xA0\xA0\xA0\xA0");
  EXPECT_THAT(diagnose(1), ElementsAre("2 Bad char dn:5: Clean Field."));
  // 0xA0 without its top bit is 0x20, a blank. The first pass corrects the characters and keeps
  // the record, but the key is then empty, which a further pass reports. repair() expects that
  // pass to find nothing, so check() is called directly.
  EXPECT_OK(check({kPayables, 1, true}));
  EXPECT_EQ(site.read(kVendors).substr(2 * kLength, 4), "    ");
}

TEST_F(CheckTest, PutsADamagedStructureBackByteForByte) {
  const std::string garbage(kLength, '\1');
  // The header starts with four counters of four bytes, high byte first. Offset 7 is the low byte
  // of the second, 11 the low byte of the third, which is the capacity, and 8 its high byte, where
  // 0x80 makes it negative. 8 * 48 is the end record. File 1 has key parts behind that record,
  // file 4 has none.
  const struct {
    const char* what;
    int file;
    size_t offset;
    std::string bytes;
    Findings expected;
  } cases[] = {
      {"header field", 1, 16, stored(1e10), {"0 Double Too Large dn:200: Clean Field."}},
      {"count in use", 1, 7, "\x09", {kHeaderIsWrong}},
      {"capacity too small", 1, 11, "\x02", {kHeaderIsWrong, kNotHeaderSize}},
      {"capacity too large", 1, 8, "\x7F", {kHeaderIsWrong, kNotHeaderSize}},
      {"capacity negative", 4, 8, "\x80", {kHeaderIsWrong, kNotHeaderSize}},
      {"end marker before keys", 1, 8 * kLength, garbage, {kNoEnd}},
      {"end marker without keys", 4, 8 * kLength, garbage, {kNoEnd}},
  };
  for (const auto& [what, file, offset, bytes, expected] : cases) {
    SCOPED_TRACE(what);
    restore();
    patch(file == 1 ? kVendors : kNotes, offset, bytes);
    EXPECT_EQ(diagnose(file), expected);
    repair(file);
    for (const auto& [name, before] : sound) EXPECT_TRUE(site.read(name) == before) << name;
  }
}

TEST_F(CheckTest, NeverTakesKeyNodesForRecords) {
  // Only the key part's header tells where the records end.
  patch(kVendors, 8 * kLength, std::string(kLength, '\0'));
  // The header now claims 80 records instead of six, and the end record is blank, so neither shows
  // where the data part stops.
  patch(kVendors, 11, "\x50");
  repair(1);
  EXPECT_TRUE(site.read(kVendors) == sound[kVendors]);

  // That header is gone too, but the counts agree with the file's size.
  patch(kVendors, 8 * kLength, std::string(2 * kLength, '\0'));
  // The zeros cover the end record and the first 48 bytes of the key parts. Repair puts the end
  // record back but leaves the key bytes as they are, which is why the key check still reports
  // damage afterwards.
  const std::string keys = site.read(kVendors).substr(9 * kLength);
  repair(1);
  EXPECT_TRUE(site.read(kVendors) == sound[kVendors].substr(0, 9 * kLength) + keys);
  EXPECT_EQ(check_key_parts(kId, 3, OpenMode::exclusive).result, Result::key_part_damaged);
}

TEST_F(CheckTest, EndsAShortenedFileBehindItsLastWholeRecord) {
  const auto records = read_records(kId, 1);
  const std::string marker(kLength, '\x1A');
  const std::pair<std::string, std::string> cases[] = {
      {"", kNoEnd}, {"V4 ", kNoEnd}, {marker, kNoFreeRecord}};
  // The file stops behind record 3, is followed by a piece of a record, or has the end record
  // where the free record belongs. The key parts are cut off in each case.
  for (const auto& [tail, problem] : cases) {
    restore();
    site.write(kVendors, sound[kVendors].substr(0, 4 * kLength) + tail);
    EXPECT_THAT(diagnose(1), ElementsAre(problem, kHeaderIsWrong, kNotActualSize));
    repair(1);
    // The free record is number 4, three records are in use and the capacity has shrunk from six
    // to three.
    EXPECT_EQ(site.read(kVendors).substr(0, 16), "\0\0\0\4\0\0\0\3\0\0\0\3\0\0\0\3"s);
    ASSERT_OK(reorganize_files({kId}));
    EXPECT_TRUE(is_sound(kId, 1));
    EXPECT_EQ(read_records(kId, 1), records);
  }
}

TEST_F(CheckTest, GivesUpTheKeysWhereTheDataPartCanOnlyEndOverThem) {
  // A vendor in record 7, where the free record belongs: the end record follows it directly.
  auto expected = read_records(kId, 1);
  expected[7] = expected[3];
  expected[7][5] = FieldValue("V7");
  patch(kVendors, 7 * kLength, site.read(kVendors).substr(3 * kLength, kLength).replace(1, 1, "7"));
  const std::string damaged = site.read(kVendors);
  EXPECT_THAT(diagnose(1), ElementsAre(kNoFreeRecord, kHeaderIsWrong, kNotActualSize));

  EXPECT_OK(check({kPayables, 1, true}));
  EXPECT_TRUE(keys_were_damaged);
  const std::string repaired = site.read(kVendors);
  // Record 4 is still the free one to use next, four records are in use, and the capacity has
  // grown to seven to take in the vendor in record 7.
  EXPECT_EQ(repaired.substr(0, 16), "\0\0\0\4\0\0\0\4\0\0\0\7\0\0\0\7"s);
  EXPECT_TRUE(repaired.substr(kLength, 8 * kLength) == damaged.substr(kLength, 8 * kLength));
  // Nothing behind the end record but the state of each key part.
  std::string changed;
  for (size_t at = 9 * kLength; at < damaged.size(); ++at) {
    if (repaired[at] != damaged[at]) changed += repaired[at];
  }
  // One Y for each of the two key parts: their state is marked as damaged and the rest of their
  // bytes stay, so that a reorganize knows to rebuild them.
  EXPECT_EQ(changed, "YY");

  ASSERT_OK(reorganize_files({kId}));
  EXPECT_TRUE(is_sound(kId, 1));
  EXPECT_EQ(read_records(kId, 1), expected);
}

TEST_F(CheckTest, AReorganizeThatKeepsARecordWhereTheFreeRecordBelongsLeavesNothingToFind) {
  const std::string free_record = "\xFF\xFF\xFF\xFF\xFF\xFF"s + std::string(kLength - 6, '\0');
  const std::string end_record(kLength, '\x1A');
  // The vendor in record 7 must survive with its number, so the capacity becomes seven and the
  // free and end records move to 8 and 9. In the first case record 4 is next to be used. In the
  // second V4 to V6 fill the gap, so the next is 8.
  const struct {
    const char* what;
    std::vector<const char*> more;
    std::string header;
  } cases[] = {
      {"room before it", {}, "\0\0\0\4\0\0\0\4\0\0\0\7\0\0\0\7"s},
      {"no room before it", {"V4", "V5", "V6"}, "\0\0\0\x08\0\0\0\7\0\0\0\7\0\0\0\7"s},
  };
  for (const auto& [what, more, header] : cases) {
    SCOPED_TRACE(what);
    restore();
    {
      const OpenFile opened = open_file(kId, 1);
      for (const char* key : more) add_record(opened, {{5, key}, {6, "Name"}});
    }
    auto expected = read_records(kId, 1);
    expected[7] = expected[3];
    expected[7][5] = FieldValue("V7");
    patch(kVendors, 7 * kLength,
          site.read(kVendors).substr(3 * kLength, kLength).replace(1, 1, "7"));

    ASSERT_OK(reorganize_files({kId}));
    const std::string reorganized = site.read(kVendors);
    EXPECT_EQ(reorganized.substr(0, 16), header);
    EXPECT_EQ(reorganized.substr(8 * kLength, kLength), free_record);
    EXPECT_EQ(reorganized.substr(9 * kLength, kLength), end_record);
    EXPECT_THAT(diagnose(1), IsEmpty());
    EXPECT_TRUE(is_sound(kId, 1));
    EXPECT_EQ(read_records(kId, 1), expected);
  }
}

TEST_F(CheckTest, NamesEachKeyPartThatIsDamagedOrCannotBeFound) {
  FileDictionary dictionary = read_dictionary(kId);
  const auto parts = part_extents(dictionary.parts_of(1), &FileRecord::records_built);
  const size_t state = offsetof(KeyFileHeader, state);
  const size_t max_entries = offsetof(KeyFileHeader, max_entries);
  // A state of Y condemns that key part alone. A header without max_entries also hides what lies
  // behind it, so damage to the first key part's header condemns 2 and 3, while damage to the
  // second's condemns just 3.
  const struct {
    const char* what;
    size_t offset;
    std::string bytes;
    std::vector<int> damaged;
  } cases[] = {
      {"none", 0, "", {}},
      {"the first", parts[1].base + state, "Y", {2}},
      {"the second", parts[2].base + state, "Y", {3}},
      {"the first's header", parts[1].base + max_entries, "\0\0"s, {2, 3}},
      {"the second's header", parts[2].base + max_entries, "\0\0"s, {3}},
  };
  for (const auto& [what, offset, bytes, expected] : cases) {
    SCOPED_TRACE(what);
    restore();
    patch(kVendors, offset, bytes);
    // The answer covers the whole set of parts, whether the data file or one of its key parts is
    // named.
    for (const int each : {1, 2, 3}) {
      std::vector<int> damaged;
      EXPECT_OK(find_damaged_key_parts(kId, dictionary, each, damaged, OpenMode::exclusive).result);
      EXPECT_EQ(damaged, expected);
    }
  }
  std::filesystem::remove(kVendors);
  std::vector<int> damaged;
  EXPECT_EQ(find_damaged_key_parts(kId, dictionary, 2, damaged, OpenMode::exclusive).result,
            Result::not_found);
}

TEST_F(CheckTest, AFileThatKeepsItsNumbersIsJudgedByItsSizeAlone) {
  const Company payroll{Application::kvpr, "01"};
  const std::string name = "DATA/KVPR0105.DAT";
  install_company(payroll.id(), "file 5 records=4 length=32\n  fields 5:T4\n");
  const OpenFile opened = open_file(payroll.id(), 5);
  for (const char* code : {"P1", "P2", "P3"}) add_record(opened, {{5, code}});
  EXPECT_OK(delete_data_record(2, opened));
  const std::string sound_file = site.read(name);
  const auto errors_after = [&](size_t offset, char value) {
    site.write(name, std::string(sound_file).replace(offset, 1, 1, value));
    FileDictionary dictionary;
    OpenFile file;
    EXPECT_OK(open_file_dictionary(payroll.id(), OpenMode::shared, file, dictionary));
    file.reset();
    ErrorTally tally;
    EXPECT_OK(check_data_file({payroll, 5}, dictionary, {}, tally).result);
    return tally.errors;
  };
  // These are the low bytes of the first, second and fourth counters. For this file a wrong value
  // in them is no error; the capacity at offset 11 is still checked.
  for (const size_t counter : {3, 7, 15}) EXPECT_EQ(errors_after(counter, 9), 0) << counter;
  EXPECT_EQ(errors_after(11, 9), 2);  // The header, and the dictionary's count against it.
}

TEST_F(CheckTest, ADictionaryMadeAgainTakesItsSizesFromTheFiles) {
  std::filesystem::remove(kDictionary);
  ASSERT_TRUE(
      copy_dictionary_templates({kId, TemplateCopy::Purpose::repair, "PROGS\\", "DATA\\"}).ok());
  for (const int file : {1, 4}) {
    // The fourth member makes the check take the sizes from the data files. The fresh dictionary
    // does not hold them yet, but that must not count as a finding.
    EXPECT_OK(check({kPayables, file, true, true}));
    EXPECT_THAT(findings, IsEmpty());
    EXPECT_TRUE(is_sound(kId, file));
  }
}

TEST_F(CheckTest, AWriteThatFailsIsAFailure) {
  patch(kVendors, 3 * kLength + 12, stored(1e10));
  // Leaves the header and record 1. Mended, the file needs a free record and an end record too,
  // four records in all, which just fits the limit of 4 * 48 = 192 bytes. The failure therefore
  // comes from the dictionary, which has to stay as it was.
  site.write(kNotes, sound[kNotes].substr(0, 2 * kLength));
  const FileSizeLimit limit(4 * kLength);  // Enough for the notes, but not for FR.DAT.
  EXPECT_EQ(check({kPayables, 4, true}), Result::disk_full);
  EXPECT_EQ(site.read(kDictionary), sound[kDictionary]);
  // Record 3 starts at 3 * 48 = 144, right at this limit, so cleaning its field 7 cannot be
  // written.
  const FileSizeLimit lower_limit(3 * kLength);
  EXPECT_EQ(check({kPayables, 1, true}), Result::disk_full);
}

}  // namespace
}  // namespace korvo::test
