/*
 * Builds the records of the size questions and works out their preset answers as they are read. A
 * question may compute its answer from those above it, so the order of the statements matters, and
 * references are stored as positions in `questions_`, where lines of mere text count too. `image`
 * lets each question size its files, then writes the records and a closing one.
 */
#include "compiler/size_questions.h"

#include "compiler/image.h"

namespace korvo {
namespace {

constexpr size_t kTextColumns = 68;  // The answer's column follows, on the screen and in print.
constexpr Choice<bool> kAnswers[] = {{"Y", true}, {"N", false}};

}  // namespace

int SizeQuestions::index_of(const Word& name) const {
  const auto found = std::ranges::find(questions_, name.text, &Question::name);
  // Lines of mere text have an empty name, so an empty word would otherwise match the first of
  // them.
  if (name.text.empty() || found == questions_.end()) {
    name.place.fail("no question above is named '" + name.text + "'");
  }
  const auto index = found - questions_.begin();
  // References are stored in an `int8_t`, so position 127 is the last that can be named.
  if (index > INT8_MAX) name.place.fail("'" + name.text + "' is too far down to be referred to");
  return static_cast<int>(index);
}

// Notes the position of each term in the record and adds up their present answers; `computed` ends
// as the number of terms. The sum is 64 bits wide so that the caller can detect one that is too
// large.
int64_t SizeQuestions::compute_sum(SizeQuestionRecord& record,
                                   const std::vector<Word>& terms) const {
  if (terms.size() > record.lines.size()) terms.front().place.fail("the sum has too many terms");
  int64_t sum = 0;
  for (const Word& term : terms) {
    const int index = index_of(term);
    record.lines[record.computed++] = static_cast<int8_t>(index);
    sum += questions_[index].record.answer;
  }
  return sum;
}

// Multiplies the answer of the question directly above by that of `factor`. The question being
// read is not in the list yet, so `back` is the one above it. With five questions above, at
// positions 0 to 4, a factor at 3 is the second one up and needs no reference, while one at 1 is
// listed.
int64_t SizeQuestions::compute_product(SizeQuestionRecord& record, const Word& factor) const {
  const size_t index = index_of(factor);
  if (index + 2 == questions_.size()) {
    record.computed = SizeQuestionRecord::kProductOfTwoAbove;
  } else {
    record.computed = SizeQuestionRecord::kAboveTimesListed;
    record.lines[0] = static_cast<int8_t>(index);
  }
  return int64_t{questions_.back().record.answer} * questions_[index].record.answer;
}

SizeQuestions::Question SizeQuestions::read_question(Statement& statement, char kind) const {
  Question question{statement.next("name").text, {}, statement.list_option("sizes")};
  if (std::ranges::count(questions_, question.name, &Question::name) != 0) {
    statement.place.fail("two questions are named '" + question.name + "'");
  }
  SizeQuestionRecord& record = question.record;
  record.text = statement.next("text").at_most(kTextColumns);
  // 'fixed' is recorded by turning the kind into its small letter: 'V' becomes 'v'.
  record.kind = statement.flag("fixed") ? static_cast<char>(kind - 'A' + 'a') : kind;
  record.minimum = statement.number_option("minimum", kCountRange, 0);

  const std::vector<Word> help = statement.list_option("help");
  if (help.size() > 2) statement.place.fail("'help' takes a key and a number");
  if (!help.empty()) record.help_key = help[0].number(kByteRange);
  if (help.size() == 2) record.help_number = help[1].number(kByteRange);

  int64_t answer = record.minimum;
  // With a 'sum', 'times' is not asked for, so it stays behind as an option that `finish` refuses.
  if (const auto terms = statement.list_option("sum"); !terms.empty()) {
    answer = compute_sum(record, terms);
  } else if (const auto factor = statement.option("times")) {
    answer = compute_product(record, *factor);
  }
  if (answer > INT32_MAX) statement.place.fail("the answer is too large");
  record.answer = static_cast<int32_t>(answer);
  return question;
}

void SizeQuestions::add_text(Statement& statement, char title) {
  SizeQuestionRecord& record = questions_.emplace_back().record;
  if (statement.has_more()) record.text = statement.next("text").at_most(kTextColumns);
  record.title = title;
  record.kind = ' ';
}

void SizeQuestions::add_number(Statement& statement) {
  Question question = read_question(statement, 'V');
  SizeQuestionRecord& record = question.record;
  record.answer = statement.number_option("answer", {record.minimum, INT32_MAX}, record.answer);
  questions_.push_back(std::move(question));
}

void SizeQuestions::add_yes_no(Statement& statement) {
  Question question = read_question(statement, 'Y');
  const auto answer = statement.option("answer");
  // N, or no answer, presets the minimum, and Y keeps the computed answer. If the two were equal,
  // Y could not be told from N.
  if (!answer || !answer->one_of(kAnswers)) {
    question.record.answer = question.record.minimum;
  } else if (question.record.answer == question.record.minimum) {
    statement.place.fail("Y needs a 'sum' or 'times' that differs from the minimum");
  }
  questions_.push_back(std::move(question));
}

std::string SizeQuestions::image(FileDictionaryCompiler& files) {
  std::string image;
  for (Question& question : questions_) {
    // Has to come before the append: `size_by` takes the record by mutable reference, and the
    // append copies its bytes.
    for (const Word& file : question.sized_files) files.size_by(question.record, file);
    append_record(image, question.record);
  }
  SizeQuestionRecord last;
  last.text = "LAST";
  append_record(image, last);
  return image;
}

}  // namespace korvo
