/*
 * Asks on the company name's row how much to report, and turns the letter typed into a
 * ReportLevel. Both public questions go through ask_level, which repeats until a letter fits or
 * the user leaves the field, and then blanks its prompt.
 */
#include "fixer/selection/report_level.h"

#include "runtime/selection.h"
#include "terminal/screen/output.h"

namespace korvo::fixer {
namespace {

constexpr int kRow = kCompanyNameRow;

std::optional<ReportLevel> ask_level(int col, std::string_view prompt, std::string_view letters,
                                     std::string_view preset) {
  print_text_at(kRow, col, Attr::normal, prompt);
  // The answer goes at the prompt's first space: 50 + 15 = column 65 for the question with S and
  // D.
  const Field field{
      .row = kRow, .col = col + static_cast<int>(prompt.find(' ')), .upper_case = true};
  std::optional<ReportLevel> level;
  for (std::string answer(preset); edit_field(field, answer) == FieldExit::accepted;
       answer = preset) {
    const char letter = character_at(is_blank(answer) ? preset : std::string_view(answer), 0);
    if (letters.find(letter) != std::string_view::npos) {
      // The cast holds because the letters offered are the values of the enum.
      level = static_cast<ReportLevel>(letter);
      break;
    }
    show_error(Result::invalid_entry);
  }
  blank_at(kRow, col, static_cast<int>(prompt.size()));
  return level;
}

}  // namespace

std::optional<ReportLevel> ask_summary_or_detail() {
  constexpr int kColumn = 50;
  return ask_level(kColumn, "Summary/Detail: :(S/D)", "SD", "");
}

std::optional<ReportLevel> ask_report_option() {
  constexpr int kColumn = 49;
  constexpr std::string_view kTitle = "Report Option:";
  print_text_at(kRow - 1, kColumn, Attr::normal, kTitle);
  const auto level = ask_level(kColumn, "Summary/Detail/None: :(S/D/N)", "SDN", "N");
  blank_at(kRow - 1, kColumn, kTitle.size());
  return level;
}

}  // namespace korvo::fixer
