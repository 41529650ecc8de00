/*
 * Copies, deletes and updates whole formats in memory and compares the listing of the resulting
 * records, then tests the layout file and the update marker on disk. The changing functions return
 * new contents, which are arranged before they are listed in full. An update comes before
 * with_counts_linked, which fills the counts in the headings.
 */
#include "formedit/file/update_marker.h"
#include "formedit/fixture.h"
#include "formedit/formats/update.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using FormatsTest = LayoutTest;

constexpr auto kUnwatched = [](const auto&) {};

constexpr const char* kThreeFormats = R"(
format 1 1 One
format 1 2 Two
section 1 Body
  text 1 1 two
format 1 3 Three
section 1 Body
format 4 3 Other
)";

TEST_F(FormatsTest, ACopyBecomesTheProgramsNextFormat) {
  const LayoutContents source = contents_of(kThreeFormats);
  const auto copied_to = [&](const LayoutContents& destination) {
    return arranged(
        with_format_copied(destination, source.with_key({1, 2}), "New", kUnwatched).contents);
  };
  EXPECT_THAT(listing_of(copied_to(source).records, "1.4"),
              ElementsAre("1.4.0 New", "1.4.1 Body", "1.4.1 1,1 two"));
  // The number depends on the destination: program 1 has no format there, so the copy becomes 1.1,
  // and program 2 keeps its own.
  EXPECT_THAT(listing_of(copied_to(contents_of("format 2 5 Own")).records),
              ElementsAre("1.1.0 New", "1.1.1 Body", "1.1.1 1,1 two", "2.5.0 Own"));
}

TEST_F(FormatsTest, DeletingRenumbersTheProgramsLaterFormats) {
  const LayoutContents file = contents_of(kThreeFormats);
  // Program 4 also has a format 3, which must keep its number when program 1 closes its gap.
  EXPECT_THAT(
      listing_of(arranged(with_format_deleted(file, file.with_key({1, 2})).contents).records),
      ElementsAre("1.1.0 One", "1.2.0 Three", "1.2.1 Body", "4.3.0 Other"));
}

TEST_F(FormatsTest, AnUpdateAddsWhatEachFormatLacksAndLinkingCountsIt) {
  const LayoutContents master = contents_of(R"(
version 03.07
format 1 1 Report
section 1 Head length=2
  text 1 1 Title
  variable 1 10 1:T5
  variable 1 20 2:T5
  variable 2 1 3:T5
  field 2 41 KVAR 1 5:T10
section 2 Foot
  variable 1 1 1:T5
format 1 2 Labels labels
section 7 Label labels=0,40
format 2 1 Added
section 1 Body
  text 1 1 text
)");
  const LayoutContents company = contents_of(R"(
format 1 1 A
section 1 Own
  variable 1 3 2:T9
format 1 2 B
format 1 3 C labels
)");
  LayoutContents updated = arranged(updated_from_master(company, master, kUnwatched));
  EXPECT_EQ(updated.header.version.view(), "03.07");
  // Variable 2 is already in section Own, so only 1 and 3 are added there. They go to column 52,
  // clear of the master's T10 field, which covers 41 to 50. Format B has no match by kind in the
  // master's second format, which holds labels, and takes the sections of the first; C, a labels
  // format, takes the label section.
  EXPECT_THAT(listing_of(updated.records),
              ElementsAre("1.1.0 A", "1.1.1 Own", "1.1.1 1,3 #2:T9", "1.1.1 1,52 #1:T5",
                          "1.1.1 2,52 #3:T5", "1.1.2 Foot", "1.1.2 1,52 #1:T5",  //
                          "1.2.0 B", "1.2.1 Head", "1.2.1 1,52 #1:T5", "1.2.1 2,52 #2:T5",
                          "1.2.1 3,52 #3:T5", "1.2.2 Foot", "1.2.2 1,52 #1:T5",  //
                          "1.3.0 C", "1.3.7 Label", "1.3.7 labels",              //
                          "2.1.0 Added", "2.1.1 Body", "2.1.1 1,1 text"));
  // A second update finds nothing lacking, so no record is added.
  EXPECT_EQ(updated_from_master(updated, master, kUnwatched).end(), updated.end());

  updated = with_counts_linked(updated, kUnwatched);
  const auto counts = [&](int32_t record) {
    const LayoutHeading heading = heading_of(updated.at(record));
    return std::pair<int, int>(heading.record_count, heading.variable_count);
  };
  // Format A counts its own heading: two sections, four variables and itself make 7.
  EXPECT_EQ(counts(1), std::pair(7, 4));
  EXPECT_EQ(counts(2), std::pair(0, 3));
  EXPECT_EQ(counts(15), std::pair(3, 0));
}

TEST_F(FormatsTest, AddedVariablesFillColumnsOf67AndStayOnTheLayout) {
  std::string source = "format 1 1 F\nsection 1 S length=99\n";
  for (int number = 1; number <= 68; ++number)
    source += format_to_buffer("variable %d 230 %d:T5\n", number, number);
  const LayoutContents master = contents_of(source);
  const LayoutContents updated =
      updated_from_master(contents_of("format 1 1 F"), master, kUnwatched);
  EXPECT_THAT(listing_of(std::span(updated.records).last(2)),
              ElementsAre("1.1.1 67,236 #67:T5", "1.1.1 1,240 #68:T5"));
}

TEST_F(FormatsTest, AFileShorterThanItsCountIsRefused) {
  const std::string image = compile_layouts(kThreeFormats);
  for (const std::string& damaged : {image.substr(0, 20), image.substr(0, image.size() - 1),
                                     std::string(image).replace(12, 1, "\x80")}) {
    site.write(kPath, damaged);
    LayoutFile file;
    EXPECT_EQ(file.open(kCompany), Result::end_of_file);
    EXPECT_FALSE(file.is_open());
  }
}

TEST_F(FormatsTest, CreatingNeverReplacesAFileThatAnotherStationMade) {
  // Called for its side effect: it leaves the file on disk that create then has to spare.
  contents_of(kThreeFormats);
  EXPECT_EQ(LayoutFile().create(kCompany, {}), Result::already_exists);
  EXPECT_EQ(site.read(kPath), compile_layouts(kThreeFormats));
}

TEST_F(FormatsTest, TheMarkerStaysUntilItsOwnLinkingAndIsReadOnlyWhenPlain) {
  using namespace std::string_literals;
  ASSERT_OK(write_update_marker(kCompany));
  EXPECT_EQ(site.read("USER/UPDATEPL.DAT"), "KVAR01\0"s);
  EXPECT_EQ(read_update_marker(), kCompany);
  delete_update_marker({"KVAR", "02"});
  EXPECT_EQ(read_update_marker(), kCompany);
  delete_update_marker(kCompany);
  EXPECT_FALSE(read_update_marker());
  // Bad in turn by path characters, a missing final zero, zeros inside, length, or blanks. The s
  // suffix keeps the zero bytes, at which a plain C string would end. Reading a bad marker also
  // removes it.
  for (const std::string& text :
       {"../X01\0"s, "A:AR01\0"s, "KVAR01X"s, "KV\0\0\0\0\0"s, "KVAR"s, "KV R01\0"s, "KVAR0 \0"s}) {
    site.write("USER/UPDATEPL.DAT", text);
    EXPECT_FALSE(read_update_marker()) << text;
    EXPECT_FALSE(std::filesystem::exists("USER/UPDATEPL.DAT"));
  }
}

}  // namespace
}  // namespace korvo::test
