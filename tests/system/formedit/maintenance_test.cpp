/*
 * Runs the copy, delete and update commands on layout files and compares the listings before and
 * after. Each test arranges its files first and creates the Terminal afterwards, because the
 * program may act on them as soon as it starts, as with a Linking left over in UPDATEPL.DAT.
 * FailureTest repeats four operations while one system call after another fails, and accepts just
 * the old listing or the finished new one.
 */
#include "core/records/record_file.h"
#include "system/formedit/fixture.h"

namespace korvo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using MaintenanceTest = FormatEditorTest;

// It has nothing for program 2 and an older version number, so an update has both something to add
// and something to change.
constexpr const char* kOlderRelease = R"(
version 02.00
format 1 1 Own
section 1 Heading
  variable 1 1 1:J8
format 1 2 Second
)";

TEST_F(MaintenanceTest, ACompanyGetsItsFileFromTheMasterAndACopy) {
  std::filesystem::remove(kPath);
  Terminal terminal(launch_utility(11));
  ASSERT_TRUE(enter(terminal, {"F", "C", "KVAR", "01"}));
  EXPECT_TRUE(terminal.row_shows(22, "KVAR01PL.DAT Does Not Exist. Create It"));
  ASSERT_TRUE(enter(terminal, {"Y"}));
  EXPECT_EQ(site.read(kPath), shipped);

  // No entry gives the new format's number: the copy takes 3, since 1 and 2 are in use.
  ASSERT_TRUE(enter(terminal, {"1", "2", "01", "", "Phones"}));
  EXPECT_EQ(terminal.row(11),
            "Company 01  Program  1  Format  2  To Company 01  Program  1  Format  3");
  ASSERT_TRUE(enter(terminal, {"Y"}));
  EXPECT_TRUE(terminal.row_shows(22, kEditorMenu)) << terminal.picture();
  EXPECT_THAT(stored("1.3"), Contains("1.3.0 Phones"));
  EXPECT_EQ(stored("1.3").size(), stored("1.2").size());
}

TEST_F(MaintenanceTest, AMinusSignMakesAFileOfOneFormat) {
  Terminal terminal(launch_utility(98));
  ASSERT_TRUE(enter(terminal, {"C", "KVAR", "00", "1", "-2", "02"}));
  EXPECT_TRUE(terminal.row_shows(22, "(Single Format)"));
  ASSERT_TRUE(enter(terminal, {"Y"}));
  ASSERT_TRUE(terminal.press(kUp));
  EXPECT_EQ(stored("", "USER/KVAR02PL.DAT"), stored("1.2", kMaster));
}

TEST_F(MaintenanceTest, DeletesAFormatButNeverAProgramsLast) {
  Terminal terminal(launch_utility(98));
  ASSERT_TRUE(enter(terminal, {"D", "KVAR", "01", "2", "1"}));
  EXPECT_TRUE(terminal.shows("only format cannot be deleted"));
  ASSERT_TRUE(terminal.press(kEscape));
  ASSERT_TRUE(enter(terminal, {"D", "", "01", "1", "7"}));
  EXPECT_TRUE(terminal.row_shows(23, "0/55")) << terminal.picture();
  ASSERT_TRUE(enter(terminal, {"D", "", "01", "1", "1", "Y"}));
  // The formats after a deleted one move up: Telephone List was 1.2 and is now 1.1, which leaves
  // 1.2 empty.
  EXPECT_THAT(stored("1.1.0"), ElementsAre("1.1.0 Telephone List"));
  EXPECT_THAT(stored("1.2"), ElementsAre());
}

TEST_F(MaintenanceTest, NoCopyIsNumberedAbove128) {
  // Numbers 1 to 127 are free, yet the copy is refused: a new format goes after the highest
  // number, and that would be 129.
  site.write(kPath, compile_layouts("format 1 128 Last"));
  Terminal terminal(launch_utility(98));
  ASSERT_TRUE(enter(terminal, {"C", "KVAR", "00", "1", "1", "01"}));
  EXPECT_EQ(terminal.row(23), "No Format #'s Available To Copy Into");
}

TEST_F(MaintenanceTest, AnUpdateIsSortedAndLinked) {
  site.write(kPath, compile_layouts(kOlderRelease));
  Terminal terminal(launch_utility(98));
  // 00 is not taken as the company to update, so 01 follows it; the second update below gives 01
  // alone.
  ASSERT_TRUE(enter(terminal, {"U", "KVAR", "00", "01", "Y"}));
  EXPECT_TRUE(terminal.row_shows(22, kMaintenanceMenu)) << terminal.picture();
  EXPECT_FALSE(std::filesystem::exists("USER/UPDATEPL.DAT"));
  EXPECT_EQ(stored("2."), stored("2.", kMaster));

  const std::string updated = site.read(kPath);
  EXPECT_EQ(updated.substr(23, 5), "03.01");
  const auto format = layout_records(updated).front().body.as<LayoutHeading>();
  EXPECT_EQ(format.record_count, 8);
  EXPECT_EQ(format.variable_count, 4);

  // An update that adds nothing leaves alone the Linking that another company is owed.
  site.write("USER/UPDATEPL.DAT", std::string("KVAR02\0", 7));
  ASSERT_TRUE(enter(terminal, {"U", "KVAR", "01", "Y"}));
  EXPECT_EQ(site.read(kPath), updated);
  EXPECT_TRUE(std::filesystem::exists("USER/UPDATEPL.DAT"));
}

TEST_F(MaintenanceTest, ALinkingThatFindsTheFileHeldWaitsForTheNextStart) {
  using namespace std::string_literals;
  constexpr size_t kFirstCounts = sizeof(LayoutRecord) + 8;
  // Zeroes both counts of the first format, whose heading follows the file's first record, as if
  // its Linking had not been done. The check of counts() below proves that the offset is right.
  site.write(kPath, compile_layouts(kOlderRelease).replace(kFirstCounts, 4, 4, '\0'));
  site.write("USER/UPDATEPL.DAT", "KVAR01\0"s);
  const auto counts = [&] {
    const auto format = layout_records(site.read(kPath)).front().body.as<LayoutHeading>();
    return std::pair<int, int>(format.record_count, format.variable_count);
  };
  ASSERT_EQ(counts(), std::pair(0, 0));
  {
    // Declared before the terminal, so it is destroyed after it and the program finds the file
    // held for its whole run.
    OpenFile other_station;
    ASSERT_OK(open_record_file(kPath, OpenMode::exclusive, other_station));
    Terminal terminal(launch_utility(98));
    ASSERT_TRUE(terminal.settle());
    EXPECT_TRUE(terminal.shows("KVAR01PL.DAT")) << terminal.picture();
    EXPECT_EQ(site.read("USER/UPDATEPL.DAT"), "KVAR01\0"s);
  }
  Terminal terminal(launch_utility(98));
  ASSERT_TRUE(terminal.settle());
  EXPECT_TRUE(terminal.row_shows(22, kMaintenanceMenu)) << terminal.picture();
  EXPECT_FALSE(std::filesystem::exists("USER/UPDATEPL.DAT"));
  // The format heading counts itself: heading, section and variable make 3 records, one of them a
  // variable.
  EXPECT_EQ(counts(), std::pair(3, 1));
}

TEST_F(MaintenanceTest, APathTooLongForTheSortChangesNothing) {
  // The folder has 63 characters with its slash, and KVAR01PL.DAT brings the path to 75. The link
  // leads to USER, so the files are found and just the length of their path differs.
  const std::string folder = std::string(62, 'U') + '/';
  Launch start = launch_utility(98);
  std::filesystem::create_directory_symlink("USER", folder.substr(0, 62));
  start.environment["QUSER"] = folder;
  Terminal terminal(start);
  ASSERT_TRUE(enter(terminal, {"D", "KVAR", "01", "1", "1", "Y"}));
  ASSERT_TRUE(terminal.press(kEscape));
  EXPECT_EQ(terminal.row(23), "No Format Was Changed.") << terminal.picture();
  EXPECT_EQ(site.read(kPath), shipped);
}

struct Operation {
  const char* name;
  int program;
  std::string entries;
};

// GoogleTest finds this by its name and prints the operation's name in place of its raw bytes.
void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

class FailureTest : public FormatEditorTest,
                    public testing::WithParamInterface<std::tuple<Operation, std::string>> {
 protected:
  const std::string older = compile_layouts(kOlderRelease);

  /// Whether the call that was to fail came.
  bool run_failing_at(int call) {
    // strace makes just the call with this number return ENOSPC and marks it INJECTED in the
    // trace. If the program makes fewer calls, it runs undisturbed and the result is false.
    const auto& [operation, system_call] = GetParam();
    site.write(kPath, older);
    Launch start = launch_utility(operation.program);
    start.prefix = {"strace",
                    "-o",
                    site.path("trace"),
                    "-e",
                    format_to_buffer("trace=%s", system_call),
                    "-e",
                    format_to_buffer("inject=%s:error=ENOSPC:when=%d", system_call, call)};
    Terminal terminal(start);
    EXPECT_TRUE(terminal.press(operation.entries));
    const bool failed = site.read("trace").find("INJECTED") != std::string::npos;
    // A failed call must show the message or end the program, and an undisturbed run must do
    // neither.
    EXPECT_EQ(terminal.shows("The disk is full") || !terminal.is_running(), failed)
        << terminal.picture();
    return failed;
  }
};

TEST_P(FailureTest, LeavesTheOldFileOrTheNewOneInOrder) {
  constexpr int kNever = 1000;
  ASSERT_FALSE(run_failing_at(kNever));
  const Listing before = listing_of(layout_records(older));
  const Listing after = stored();
  // With equal listings the AnyOf below would prove nothing.
  ASSERT_NE(before, after);

  int call = 1;
  for (; run_failing_at(call); ++call) EXPECT_THAT(stored(), testing::AnyOf(before, after)) << call;
  // The loop stops at the first number that is not reached, so 3 means that calls 1 and 2 were
  // both made to fail.
  EXPECT_GT(call, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Every, FailureTest,
    testing::Combine(
        testing::Values(Operation{"Save", 11,
                                  "S\rR\rKVAR\r01\r1\r1\r1\rQ\rE\rI\rL\r\tQ\rS\rS\rY\r"},
                        Operation{"Copy", 98, "C\rKVAR\r01\r1\r1\r01\rNew\rY\r"},
                        Operation{"Delete", 98, "D\rKVAR\r01\r1\r1\rY\r"},
                        Operation{"Update", 98, "U\rKVAR\r01\rY\r"}),
        testing::Values("pwrite64", "fsync")),
    [](const auto& each) {
      return std::get<0>(each.param).name + ('_' + std::get<1>(each.param));
    });

}  // namespace
}  // namespace korvo::test
