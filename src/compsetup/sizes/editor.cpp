/*
 * Leads the cursor through the size questions, computing, showing and asking for answers until
 * they pass the checks and the user confirms. run moves one line at a time in the current
 * direction, visit_line changes that direction according to how a field was left, and
 * check_answers names a line to return to. Answers go straight into the caller's questions, so
 * they may have changed even when the editor returns false.
 */
#include "compsetup/sizes/editor.h"

#include "compsetup/sizes/sized_company.h"
#include "core/base/numbers.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kFirstRow = 6;
constexpr int kLinesPerPage = 15;
constexpr int kAnswerColumn = 70;
constexpr int kNumberLength = 10;
constexpr char kTitle = 'T';

// Index 14 is on row 20, the last of a page; index 15 is back on row 6, on the next page.
int row_of(int index) { return kFirstRow + index % kLinesPerPage; }

void show_size_answer_line(const SizeQuestionRecord& line, int row) {
  if (line.title == kTitle) return;
  if (is_yes_no(line)) {
    print_at(row, kAnswerColumn - 1, Attr::normal, "%c  (Y/N)", vertical_line());
    print_at(row, kAnswerColumn, Attr::high, "%c", yes_no_letter(line));
  } else if (is_number(line)) {
    print_at(row, kAnswerColumn - 1, Attr::normal, "%c", vertical_line());
    // kAnswerTooLarge is a mark and not an amount, so asterisks fill the ten places instead of its
    // value.
    print_at(row, kAnswerColumn, Attr::high, "%10.10s",
             line.answer == kAnswerTooLarge ? "**********" : std::to_string(line.answer));
  }
}

HelpTopic topic_of(const SizeQuestionRecord& line) {
  // One nonzero help field is enough for the line's own topic; otherwise the general text for its
  // kind of answer serves.
  if (line.help_key != 0 || line.help_number != 0)
    return help(kFileSizesProgram, line.help_key, line.help_number);
  return size_help(is_yes_no(line) ? SizeHelp::yes_no : SizeHelp::number);
}

std::string entry_of(const SizeQuestionRecord& line) {
  if (is_yes_no(line)) return {yes_no_letter(line)};
  // The mark for a too large answer is offered as an empty field, so its value does not appear as
  // a number to accept.
  return line.answer == kAnswerTooLarge ? "" : std::to_string(line.answer);
}

class AnswerEditor {
 public:
  AnswerEditor(Questions questions, const FileDictionary& dictionary)
      : questions_(questions), dictionary_(dictionary) {}

  bool run() {
    // Going up from the first line gives -1 and ends with false. Going down from the last gives
    // the number of questions, which starts the checks and then the confirmation.
    while (index_ >= 0) {
      if (index_ < std::ssize(questions_)) {
        visit_line();
        index_ += direction_;
      } else if (const auto objection = check_answers()) {
        index_ = *objection;
        // If the line objected to is a fixed one, the cursor goes on upwards to one that can be
        // changed. Going down, it could pass only fixed lines and meet the same objection again.
        direction_ = kUp;
      } else {
        return ask_are_you_sure();
      }
    }
    return false;
  }

 private:
  static constexpr int kUp = -1;
  static constexpr int kDown = 1;

  void show_size_answer_page(int page) {
    page_ = page;
    clear_size_answer_page();
    const int end = std::min<int>((page + 1) * kLinesPerPage, static_cast<int>(questions_.size()));
    for (int index = page * kLinesPerPage; index < end; ++index) {
      print_at(row_of(index), 0, Attr::normal, "%-69.79s%c", questions_[index].text,
               vertical_line());
      show_size_answer_line(questions_[index], row_of(index));
    }
  }

  void visit_line() {
    const SizeQuestionRecord& line = questions_[index_];
    if (index_ / kLinesPerPage != page_) show_size_answer_page(index_ / kLinesPerPage);
    // A yes/no question that is asked keeps its No; it is computed once the answer is Yes.
    if (!is_editable(line) || !is_yes_no(line)) compute_size_answer(questions_, index_);
    // A fixed line is never asked, so it shows its new answer as it is passed.
    show_size_answer_line(line, row_of(index_));
    // direction_ stays as it is, so a fixed line is passed in the direction the cursor came from.
    if (!is_editable(line)) return;

    direction_ = ask(line);
    // `line` refers into questions_, so it already has the answer that ask has stored.
    show_size_answer_line(line, row_of(index_));
  }

  /// Returns the direction in which the cursor leaves.
  int ask(const SizeQuestionRecord& line) {
    const Field field{.row = row_of(index_),
                      .col = kAnswerColumn,
                      .length = is_yes_no(line) ? 1 : kNumberLength,
                      .upper_case = true};
    // The error is shown only between tries. Each try starts from the stored answer, so a refused
    // entry is not offered again.
    for (;; show_error(Result::invalid_entry)) {
      std::string entry = entry_of(line);
      if (ask_field(field, entry, topic_of(line)) == FieldExit::back) return kUp;
      if (is_yes_no(line) ? take_yes_no(entry) : take_number(entry)) return kDown;
    }
  }

  // A blank entry stands for the letter shown. Y computes the answer afresh, N stores the minimum,
  // and another letter changes nothing and is refused.
  bool take_yes_no(std::string_view entry) {
    SizeQuestionRecord& line = questions_[index_];
    const char letter = is_blank(entry) ? yes_no_letter(line) : entry.front();
    if (letter == 'Y') compute_size_answer(questions_, index_);
    if (letter == 'N') line.answer = line.minimum;
    return letter == 'Y' || letter == 'N';
  }

  bool take_number(std::string_view entry) {
    SizeQuestionRecord& line = questions_[index_];
    // A blank entry keeps the stored answer.
    if (is_blank(entry)) return true;
    int32_t number = 0;
    // The first character must be a digit, so a sign is refused. Comparing without sign makes a
    // number with the top bit set count as large, not negative. With a minimum of 100, 99 is
    // refused and 100 is taken.
    if (!is_digit(entry.front()) || parse_long_field(entry, number) != Result::ok ||
        static_cast<uint32_t>(number) < static_cast<uint32_t>(line.minimum)) {
      return false;
    }
    line.answer = number;
    return true;
  }

  /// The question that the cursor must go back to, if any.
  std::optional<int> check_answers() const {
    const int count = static_cast<int>(questions_.size());
    bool may_shrink = false;
    for (int index = 0; index < count; ++index) {
      if (is_impossible_size(questions_[index])) {
        show_error(Result::negative_size);
        return index;
      }
      // One Yes covers all further files that would shrink, but the search for impossible sizes
      // goes on to the last line.
      if (may_shrink || !shrinks_a_file(questions_[index], dictionary_)) continue;
      const std::optional<char> answer = ask_whether_to_shrink();
      // N leads back to the question concerned. Leaving without an answer leads to the last line,
      // as if stepping back from the end.
      if (answer != 'Y') return answer ? index : count - 1;
      may_shrink = true;
    }
    return std::nullopt;
  }

  static std::optional<char> ask_whether_to_shrink() {
    constexpr int kColumn = 30;
    show_error(Result::size_below_built);
    print_at(clear_line(kPromptRow), 0, Attr::normal, "Is This What You Really Want?   (Y/N)");
    const auto answer = ask_letter(kPromptRow, kColumn, "YN", size_help(SizeHelp::number), "N");
    clear_line(kPromptRow);
    return answer;
  }

  Questions questions_;
  // Only a reference is kept, so the dictionary must outlive the editor.
  const FileDictionary& dictionary_;
  int index_ = 0;
  int direction_ = kDown;
  // No page has this number, so the first line visited paints its page.
  int page_ = -1;
};

}  // namespace

bool edit_file_size_answers(Questions questions, const FileDictionary& dictionary) {
  return AnswerEditor(questions, dictionary).run();
}

void clear_size_answer_page() { clear_lines(kFirstRow, kFirstRow + kLinesPerPage - 1); }

}  // namespace korvo
