// One company, from an empty site through every maintenance program, at one terminal.

#include "books.h"
#include "template_source.h"

namespace korvo::test {
namespace {

// One row drives the whole test: `id`, `schema` and `files_with_new_field` tell the books what to
// expect, while `template_folder` and `next_release` supply the changed templates. The two halves
// must agree, or the check after the conversion fails.
struct Application {
  CompanyId id;
  std::string template_folder;
  Schema schema;
  std::vector<Edit> next_release;  ///< It widens a key, and adds `kNewField` to two files.
  std::vector<int> files_with_new_field;
};

// The same number is spelled out as `400:I` in the edits below, so the two must change together.
constexpr int kNewField = 400;

// In the first row, `19:T30` becomes `19:T34`, a field four wider, and 400 goes in front of it.
// The second edit puts 400 in front of 74. A new row must also convert exactly two files, because
// the conversion step waits for a count of 2.
const Application kApplications[] = {
    {{"KVAR", "01"},
     "kvar",
     {.files = {1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
      .relations = {{6, 1, 69, 52, 53, 70, 71, {73, 76}},
                    {7, 6, 69, 52, 53, 70, 71, {87, 88}},
                    {8, 1, 69, 50, 51, 70, 71, {89, 72}},
                    {10, 9, 69, 101, 102, 70, 71, {106}},
                    {15, 1, 69, 54, 55, 70, 71, {153}},
                    {16, 1, 69}},
      .keep_their_numbers = {9, 11, 12, 13, 14}},
     {{"19:T30", "400:I 19:T34"}, {"74:J", "400:I 74:J"}},
     {1, 6}},
    {{"KVGL", "01"},
     "kvgl",
     {.files = {1, 2, 4, 5, 6, 7, 8, 9},
      .relations = {{4, 1, 62, 12, 13, 59, 0, {53}, {5, 6, 7}},
                    {6, 1, 98, 109, 110, 117, 0, {}, {5, 6, 7}, 50, 1},
                    {6, 1, 98, 111, 112, 117, 0, {}, {5, 6, 7}, 50, 2}},
      .parallel_file = 2},
     {{"8:T30", "400:I 8:T34"}, {"21:D", "400:I 21:D"}},
     {1, 2}},
};

// GoogleTest finds this by argument-dependent lookup, and the name generator at the end uses its
// output, as in `Shipped/CompanyLife...KVAR`. It must therefore print only letters, digits or
// underscores, and differ from row to row.
void PrintTo(const Application& application, std::ostream* out) {
  *out << application.id.application;
}

/// Each step starts at the utilities menu and returns there.
class CompanyLife : public SiteTest, public testing::WithParamInterface<Application> {
 protected:
  /// The entries must lead to `text`.
  void answer(std::initializer_list<std::string> entries, std::string_view text) {
    // An `ASSERT` leaves only the function it stands in, so the calls after a failed one would go
    // on typing into the wrong screen. This turns them into no-ops until `STEP` ends the test.
    if (HasFailure()) return;
    ASSERT_TRUE(enter(terminal, entries));
    ASSERT_TRUE(terminal.shows(text)) << "no " << text << terminal.picture();
  }

  void answer_last(std::initializer_list<std::string> entries) { answer(entries, "14=Relink"); }

  void set_the_station_up() {
    answer({"C"}, "Must Specify Station Characteristics First.");
    answer_last({"", "2", "Y", "1", "N", "Q"});
  }

  void install() {
    answer({"4", "I", code, "01", "Acme Ltd", "", "", "", "", "", "Books"}, "00FR");
    answer_last({"DATA", "$QPROGS", "Y", "Q"});
  }

  void size_for(int masters) {
    answer({"5", "S", code, "01", std::to_string(masters)}, "How many");
    // Empty entries accept what each remaining question offers. The limit of 20 ends the loop if
    // the confirmation never comes.
    for (int line = 0; line < 20 && !terminal.shows("ARE YOU SURE"); ++line) answer({""}, "How");
    answer_last({"Y", "Q"});
  }

  void initialize() {
    answer({"8", "I", code, "01", "Y"}, "Files Initialized");
    answer_last({"", "Q"});
  }

  void expand() {
    answer({"10", "E", code, "01", "Y"}, ") File(s) Expanded");
    answer_last({"", "Q"});
  }

  void convert_to_the_next_release() {
    // The new templates must be in place before the program is asked to convert.
    write_templates(code, edited_template(GetParam().template_folder, GetParam().next_release));
    answer({"10", "C", code, "01", "Y", ""}, "( 2 ) File(s) are Converted");
    answer_last({"", "Q"});
    // The books learn of the field only after the program has finished, so that the check after
    // this step expects it.
    for (const int file : GetParam().files_with_new_field) books.add_field(file, kNewField, 0);
  }

  void reorganize() { answer_last({"12", "R", code, "01", "A", "Y", "Q"}); }

  void relink() {
    answer_last({"14", "R", code, "01", "A", "Y", "Q"});
    // The books follow the program's relink, so that both sides describe the same chains when they
    // are compared.
    books.relink();
  }

  void back_up() {
    answer({"13", "B", code, "01", "A:", "A", "Y", ""}, "Backup Process Complete");
    answer_last({"", "Q"});
  }

  /// Of the data files, one in three is lost, one cut short and one written over.
  void wreck() {
    int turn = 0;
    for (const int file : GetParam().schema.files) {
      const std::string name = data_file(GetParam().id, file, "DATA/");
      const std::string bytes = site.read(name);
      // The count goes up here and is used again below. Files 1, 4 and 7 keep their first 100
      // bytes, files 2, 5 and 8 keep their size but hold only question marks, and files 3 and 6
      // are then removed.
      site.write(name, ++turn % 3 == 1 ? bytes.substr(0, 100) : std::string(bytes.size(), '?'));
      if (turn % 3 == 0) std::filesystem::remove(name);
    }
  }

  void restore() {
    answer({"13", "R", code, "01", "A:", "", "A", "Y", ""}, "Restoration Process Complete");
    answer_last({"", "", "Q"});
  }

  void start_the_fixer() { answer({"Q", "101"}, "File Fixer"); }
  void leave_the_fixer() { answer_last({"Q", "99"}); }

  void diagnose() {
    start_the_fixer();
    // The test diagnoses twice, and the second run must not be judged by the first one's report.
    std::filesystem::remove("REPORT");
    answer({"D", code, "01", "A", "D", "F", "REPORT"}, "Select- Quit");
    // A header's next available record is only a hint, but the fixer wants the first free one.
    const std::string report = site.read("REPORT");
    int hints = 0;
    // Each search starts one past the last hit. Two hits make the expected text `Diagnosed. (2
    // Error(s) )`, so an error of any other kind raises the program's count above the hints and
    // fails the check.
    for (size_t at = 0; (at = report.find("NA Header:", at + 1)) != report.npos;) ++hints;
    EXPECT_THAT(report, testing::HasSubstr(format_to_buffer("Diagnosed. (%d Error(s) )", hints)));
    leave_the_fixer();
  }

  void shrink() {
    start_the_fixer();
    answer({"S", code, "01", "A", "Y"}, "Reorganize and relink");
    ASSERT_TRUE(enter(terminal, {""}));
    ASSERT_TRUE(terminal.press(kUp));
    leave_the_fixer();
    books.shrink();
  }

  int32_t capacity() const {
    FileHeader header;
    // `EXPECT_OK` and not an assertion, since a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_OK(read_file_header(header, open_file(GetParam().id, 1)));
    return header.total_records;
  }

  const std::string code = GetParam().id.application;
  Books books{GetParam().id, GetParam().schema};
  Terminal terminal{launch("KORVO.EXE")};
};

// `check` is pasted after `books.`, so it must name a member of `Books`. The macro expands to
// several statements and has to stand in the test body, where its assertions can end the test.
#define STEP(step, check)              \
  step;                                \
  ASSERT_FALSE(HasFailure()) << #step; \
  ASSERT_TRUE(books.check()) << "after " #step

// Steps that may leave keys behind the records, namely converting, restoring and shrinking, are
// checked by records alone. The `reorganize` that follows each of them must bring the files back
// to a full match.
TEST_P(CompanyLife, NoRecordIsLostAndEveryKeyAndChainComesRight) {
  set_the_station_up();
  install();
  size_for(30);
  STEP(initialize(), match_the_files);
  EXPECT_EQ(capacity(), 30);
  STEP(books.trade(), match_the_files);

  size_for(70);
  STEP(expand(), match_the_files);
  EXPECT_EQ(capacity(), 70);
  STEP(books.trade(), match_the_files);

  STEP(convert_to_the_next_release(), match_the_records);
  STEP(reorganize(), match_the_files);
  STEP(relink(), match_the_files);

  STEP(back_up(), match_the_files);
  wreck();
  STEP(restore(), match_the_records);
  STEP(reorganize(), match_the_files);
  STEP(diagnose(), match_the_files);

  STEP(shrink(), match_the_records);
  EXPECT_EQ(capacity(), books.count(1));
  STEP(reorganize(), match_the_files);
  STEP(relink(), match_the_files);
  STEP(diagnose(), match_the_files);

  // A shrunk company has no room left, and must be able to grow again.
  size_for(80);
  STEP(expand(), match_the_files);
  EXPECT_EQ(capacity(), 80);
  STEP(books.trade(), match_the_files);
  STEP(relink(), match_the_files);

  // The first Q leaves the utilities and the second leaves the program, which must then exit with
  // 0.
  ASSERT_TRUE(enter(terminal, {"Q", "Q"}));
  EXPECT_EQ(terminal.wait_for_exit(), 0);
  EXPECT_TRUE(terminal.mode_is_as_found());
  for (const auto& file : std::filesystem::recursive_directory_iterator(".")) {
    EXPECT_THAT(file.path().filename().string(),
                testing::Not(testing::ContainsRegex("WORK|SORT|WK|\\.(NEW|OLD|KEY|TMP)")));
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, CompanyLife, testing::ValuesIn(kApplications),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace korvo::test
