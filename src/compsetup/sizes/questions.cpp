/*
 * Computes the answers to the size questions, checks them, carries them into the file dictionary
 * and saves both. Answers change in place in the caller's span, and a computed line takes the
 * others as they stand, so the lines it depends on must be up to date first. apply_size_answers
 * must run before save_file_sizes, which writes the dictionary as it is given.
 */
#include "compsetup/sizes/questions.h"

#include <numeric>
#include <utility>

#include "core/records/replacement.h"

namespace korvo {
namespace {

constexpr char kSizesMaster = 'M';
constexpr char kSizesKeyFile = 'K';

/// Calls `visit(use, record)` for each data file that has a place in the line's file use.
template <class Dictionary, class Visit>
void for_each_file_use(const SizeQuestionRecord& line, Dictionary& dictionary, Visit visit) {
  // Entry 0 of the file use is never visited, because the place is raised before it is used. The
  // work folder file takes no place: with it second among three files, the others have places 1
  // and 2.
  size_t place = 0;
  for (auto& file : dictionary.files) {
    if (file.number() == kWorkFolderFile) continue;
    if (++place == line.file_use.size()) return;
    visit(line.file_use[place], file.record);
  }
}

/// The answers from which a computed line is made. A line outside the questions counts as 0.
std::vector<int64_t> operands_of(Questions questions, int64_t index) {
  const auto answer = [&](int64_t at) -> int64_t {
    return at >= 0 && at < std::ssize(questions) ? questions[at].answer.value() : 0;
  };
  const SizeQuestionRecord& line = questions[index];
  if (line.computed == SizeQuestionRecord::kProductOfTwoAbove)
    return {answer(index - 1), answer(index - 2)};
  if (line.computed == SizeQuestionRecord::kAboveTimesListed)
    return {answer(index - 1), answer(line.lines.front())};

  // Here `computed` is a count of terms: 3 adds the answers of the first three listed lines. The
  // minimum keeps it within the list.
  std::vector<int64_t> terms(std::min<size_t>(line.computed, line.lines.size()));
  std::transform(line.lines.begin(), line.lines.begin() + terms.size(), terms.begin(), answer);
  return terms;
}

Result write_questions(Questions questions, Slot source, Slot target) {
  int64_t size = 0;
  if (auto result = record_file_size(size, source); result != Result::ok) return result;
  for (int32_t number = 0; number < size / int64_t{sizeof(SizeQuestionRecord)}; ++number) {
    SizeQuestionRecord record;
    if (auto result = read_record(record, number, source); result != Result::ok) return result;
    // Question 0 belongs to record kFirstSizeQuestionNumber. Records before the questions and
    // after them are copied from the source unchanged.
    const int32_t index = number - kFirstSizeQuestionNumber;
    if (index >= 0 && index < std::ssize(questions)) record = questions[index];
    if (auto result = write_record(record, number, target); result != Result::ok) return result;
  }
  return flush_record_file(target);
}

}  // namespace

void compute_size_answer(Questions questions, size_t index) {
  SizeQuestionRecord& line = questions[index];
  if (line.computed == 0) return;

  const std::vector<int64_t> operands = operands_of(questions, static_cast<int64_t>(index));
  // Worked out in 64 bits, so that 50,000 times 50,000 gives 2,500,000,000 and is seen not to fit,
  // instead of overflowing.
  const int64_t result = line.computed >= SizeQuestionRecord::kAboveTimesListed
                             ? operands[0] * operands[1]
                             : std::accumulate(operands.begin(), operands.end(), int64_t{0});
  // The operands are searched for the marker as well, since a too large answer times 0 would give
  // 0 and pass for a valid result.
  const bool fits =
      std::in_range<int32_t>(result) && !std::ranges::count(operands, kAnswerTooLarge);
  line.answer = fits ? static_cast<int32_t>(result) : kAnswerTooLarge;
}

bool is_impossible_size(const SizeQuestionRecord& line) {
  const auto sizes = [](char use) { return use == kSizesMaster || use == kSizesKeyFile; };
  // A negative answer matters only on a line that sizes a file, but the marker counts on every
  // line. The search skips entry 0, which stands for no file.
  return line.answer == kAnswerTooLarge ||
         (line.answer < 0 && std::any_of(line.file_use.begin() + 1, line.file_use.end(), sizes));
}

bool shrinks_a_file(const SizeQuestionRecord& line, const FileDictionary& dictionary) {
  bool shrinks = false;
  for_each_file_use(line, dictionary, [&](char use, const FileRecord& file) {
    if (use == kSizesMaster && line.answer.value() < file.records_built.value()) shrinks = true;
  });
  return shrinks;
}

void apply_size_answers(Questions questions, FileDictionary& dictionary) {
  for (const SizeQuestionRecord& line : questions) {
    for_each_file_use(line, dictionary, [&](char use, FileRecord& file) {
      // If two lines size the same file, the later one wins. A file that no line sizes keeps its
      // records wanted.
      if (use == kSizesMaster) file.records_wanted = line.answer;
      if (use == kSizesKeyFile) file.records_wanted = nodes_needed(line.answer);
    });
  }
}

SaveOutcome save_file_sizes(const CompanyId& id, Questions questions,
                            const FileDictionary& dictionary, Slot ds, Slot fr) {
  Replacement new_ds;
  Result result = new_ds.begin(company_dictionary_file(id), {.held = ds});
  if (result == Result::ok) result = write_questions(questions, ds, new_ds);
  // Up to here a failure is reported against DS.DAT; any later one, that of the joint commit
  // included, against FR.DAT. Nothing is committed until both new files are written.
  if (result != Result::ok) return {result, company_dictionary_file(id)};

  Replacement new_fr;
  result = new_fr.begin(file_dictionary_file(id), {.held = fr});
  if (result == Result::ok) result = write_file_dictionary(dictionary, new_fr);
  if (result == Result::ok) result = Replacement::commit_together(std::array{&new_ds, &new_fr});
  return {result, file_dictionary_file(id)};
}

}  // namespace korvo
