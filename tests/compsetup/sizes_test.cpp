/*
 * Checks how answers about file sizes are computed, applied to the file dictionary, saved and
 * listed, and how chains of messages are listed. The tests on SizeFilesTest work with files; the
 * others build their records in memory.
 */
#include "compsetup/sizes/listings.h"
#include "compsetup/sizes/questions.h"
#include "support/company.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;

SizeQuestionRecord question(int32_t answer, char kind = 'V') {
  SizeQuestionRecord line;
  line.text = "How many?";
  line.answer = answer;
  line.kind = kind;
  return line;
}

// Rule 2 adds the first two of `lines`, 2 + 5 = 7; 254 gives 2 x 5 = 10, 255 gives 3 x 5 = 15, and
// 0 leaves the 77. Lines -1, 4 and 100 lie outside the four questions and count as nothing. Rule
// 253 stops at the 91 places there are.
TEST(SizeQuestions, ComputedLinesStayWithinTheQuestionsAndWithin32Bits) {
  const struct {
    std::array<int32_t, 3> above;
    uint8_t computed;
    std::array<int8_t, 91> lines;
    int32_t expected;
  } cases[] = {
      {{2, 3, 5}, 0, {}, 77},
      {{2, 3, 5}, 2, {0, 2}, 7},
      {{2, 3, 5}, 254, {0}, 10},
      {{2, 3, 5}, 255, {}, 15},
      {{2, 3, 5}, 3, {-1, 4, 1}, 3},
      {{2, 3, 5}, 254, {100}, 0},
      {{2, 3, 5}, 253, {}, 2 * 91},
      {{1, 65536, 65537}, 255, {}, kAnswerTooLarge},
      {{INT32_MAX, INT32_MAX, 9}, 3, {0, 1, 2}, kAnswerTooLarge},
      {{kAnswerTooLarge, INT32_MAX, 9}, 3, {0, 1, 2}, kAnswerTooLarge},
  };
  // Cut to 32 bits, 65536 x 65537 would come out as 65536 and the sum of twice INT32_MAX and 9 as
  // 7, both believable sizes, so kAnswerTooLarge has to appear instead.
  for (const auto& [above, computed, lines, expected] : cases) {
    std::vector questions{question(above[0]), question(above[1]), question(above[2]), question(77)};
    questions[3].computed = computed;
    questions[3].lines = lines;
    compute_size_answer(questions, 3);
    EXPECT_EQ(questions[3].answer, expected) << "rule " << int{computed};
    EXPECT_EQ(is_impossible_size(questions[3]), expected < 0);
  }
}

// file_use[n] belongs to the nth file, not to file number n: file 4 is the second and takes the K,
// which turns 1000 into 201. For file 6, the third, the later question's 30 replaces the 1000.
// File 62 is the 31st; file 64 comes after it and keeps its 7.
TEST(SizeQuestions, SizeTheFirst31FilesByTheirPlace) {
  FileDictionary dictionary;
  for (uint8_t file = 2; file <= 80; file += 2) {
    FileRecord& record = dictionary.files.emplace_back().record;
    record.file = file;
    record.records_wanted = 7;
  }
  std::vector questions{question(1000), question(30)};
  questions[0].file_use.fill('M');
  questions[0].file_use[2] = 'K';
  questions[1].file_use[3] = 'M';
  apply_size_answers(questions, dictionary);
  for (const auto& [file, wanted] : {std::pair{2, 1000}, {4, 201}, {6, 30}, {62, 1000}, {64, 7}})
    EXPECT_EQ(dictionary.find(file)->record.records_wanted, wanted) << "file " << file;
}

using SizeFilesTest = SiteTest;

TEST_F(SizeFilesTest, AFailedSaveOfEitherDictionaryChangesNeither) {
  install_company(kReceivables);
  const std::string old_ds = site.read("USER/KVAR01DS.DAT");
  const std::string old_fr = site.read("USER/KVAR01FR.DAT");
  ASSERT_LT(old_ds.size(), old_fr.size());
  OpenFile ds;
  OpenFile fr;
  FileDictionary dictionary;
  ASSERT_OK(open_record_file("USER/KVAR01DS.DAT", OpenMode::exclusive, ds));
  ASSERT_OK(open_file_dictionary(kReceivables, OpenMode::exclusive, fr, dictionary));
  std::vector questions{question(1000)};
  dictionary.find(1)->record.records_wanted = 1000;

  // One byte less than the first file needs makes its own save fail. At exactly that size it fits
  // and the larger second file fails, yet the first must still hold its old contents.
  for (const auto& [limit, blamed] :
       {std::pair{old_ds.size() - 1, "KVAR01DS.DAT"}, {old_ds.size(), "KVAR01FR.DAT"}}) {
    const FileSizeLimit full(limit);
    const SaveOutcome outcome = save_file_sizes(kReceivables, questions, dictionary, ds, fr);
    EXPECT_EQ(outcome.result, Result::disk_full);
    EXPECT_EQ(outcome.file.name, blamed);
    EXPECT_TRUE(site.read("USER/KVAR01DS.DAT") == old_ds);
    EXPECT_TRUE(site.read("USER/KVAR01FR.DAT") == old_fr);
  }
}

// The nine characters of the question and 59 blanks fill columns 0 to 67. Each answer part is 11
// wide, even the blank one.
TEST(Listings, AQuestionIsPrintedWithItsAnswerFromColumn68) {
  const std::string text = "How many?" + std::string(59, ' ');
  EXPECT_EQ(file_sizes_line(question(1234, 'v')), text + ":      1234");
  EXPECT_EQ(file_sizes_line(question(0, 'y')), text + ":N:(Y/N)   ");
  EXPECT_EQ(file_sizes_line(question(5, 'Y')), text + ":Y:(Y/N)   ");
  EXPECT_EQ(file_sizes_line(question(5, ' ')), text + "           ");
}

// 25 + 36 + 11 and 25 + 40 + 7 both make 72, and the eight characters of the page number end at
// 80.
TEST(Listings, BothHeadingsEndTheirPageNumberInColumn80) {
  const std::string lead(25, ' ');
  CompanyRecord company;
  company.name = "Acme Ltd";
  const struct {
    Lines heading;
    std::string expected;
  } cases[] = {
      {file_sizes_heading(kReceivables, company, 1),
       lead + "Corvane Accounting System File Sizes" + std::string(11, ' ') + "Page   1"},
      {error_messages_heading(12),
       lead + "Corvane Accounting System Error Messages" + std::string(7, ' ') + "Page  12"},
  };
  for (const auto& [heading, expected] : cases) {
    EXPECT_EQ(heading.front(), expected);
    for (const std::string& line : heading) EXPECT_LE(line.size(), 80U) << line;
  }
}

// Record 1 leads to 2, 2 to 3 and 3 back to 2, so the listing has to stop after one round. The
// second call gets the same `lines` and must replace their contents.
TEST_F(SizeFilesTest, AMessageFileWithoutItsLastNumberOrWithALoopIsListed) {
  MessageFileHeader header;
  header.counts = FileHeader::full(3);
  EXPECT_EQ(last_message_number(header), 3);

  OpenFile file;
  ASSERT_OK(create_record_file("LOOP.DAT", CreateMode::overwrite, file));
  ASSERT_OK(write_record(MessageRecord{'F', ' ', 3, {"One"}, 2}, 1, file));
  ASSERT_OK(write_record(MessageRecord{'R', ' ', 1, {"Two"}, 3}, 2, file));
  ASSERT_OK(write_record(MessageRecord{'R', ' ', 1, {"Three"}, 2}, 3, file));
  Lines lines;
  ASSERT_OK(list_message(file, 1, MessageDetail::with_explanation, lines));
  EXPECT_THAT(lines, ElementsAre("    1 Fatal     One", "                Two",
                                 "                Three", " "));
  ASSERT_OK(list_message(file, 2, MessageDetail::first_line, lines));
  EXPECT_THAT(lines, ElementsAre("    2 Recvrble  Two", " "));
}

}  // namespace
}  // namespace korvo::test
