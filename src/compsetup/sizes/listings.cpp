/*
 * Turns records into the text of two reports and prints nothing itself. The file sizes side
 * formats questions already in memory, while the error messages side reads its records through the
 * slot it is given. Both start from the same four heading lines, to which the message report adds
 * a column title and a second rule.
 */
#include "compsetup/sizes/listings.h"

#include <set>

#include "compsetup/sizes/questions.h"

namespace korvo {
namespace {

constexpr size_t kLineLength = 79;
// A colon and a ten-character number take columns 68 to 78, the last of the 79 in a line.
constexpr size_t kAnswerColumn = 68;
constexpr size_t kPageWidth = 80;

/// The range is asked for in fields of three digits.
constexpr int kHighestListedMessage = 999;

std::string rule() { return format_to_buffer("%80r", '-'); }

/// The page number ends in the last of 80 columns: a wider line wraps, on the screen and on paper.
std::string title_line(std::string_view title, int page) {
  std::string line = format_to_buffer("%25rCorvane Accounting System %s ", ' ', title);
  const std::string number = format_to_buffer("Page %3d", page);
  // Only pads, never cuts: a line of 62 characters grows to 72, and the eight of "Page   1" bring
  // it to 80.
  if (line.size() + number.size() < kPageWidth) line.resize(kPageWidth - number.size(), ' ');
  return line + number;
}

Lines heading(std::string_view title, int page, std::string_view company, std::string_view name) {
  return {title_line(title, page), format_to_buffer("%29r%s-%s", ' ', company, name), " ", rule()};
}

std::string answer_text(const SizeQuestionRecord& question) {
  if (is_number(question)) return format_to_buffer(":%10ld", question.answer.value());
  return is_yes_no(question) ? format_to_buffer(":%c:(Y/N)", yes_no_letter(question)) : "";
}

}  // namespace

Lines file_sizes_heading(const CompanyId& id, const CompanyRecord& company, int page) {
  return heading("File Sizes", page, id.company, company.name);
}

std::string file_sizes_line(const SizeQuestionRecord& question) {
  std::string line(question.text);
  line.resize(kLineLength, ' ');
  const std::string answer = answer_text(question);
  return line.replace(kAnswerColumn, answer.size(), answer);
}

Lines error_messages_heading(int page) {
  Lines lines = heading("Error Messages", page, kMasterCompany, kMakerName);
  lines.insert(lines.end(), {"Error:  Type   :Message", rule()});
  return lines;
}

int last_message_number(const MessageFileHeader& header) {
  // A header whose last message is 0 falls back on the highest number used. The clamp turns 1200
  // into 999 and a negative number into 0.
  const int32_t last = header.last_message != 0 ? header.last_message : header.counts.highest_used;
  return std::clamp(last, 0, kHighestListedMessage);
}

Result list_message(Slot messages, int32_t number, MessageDetail detail, Lines& lines) {
  MessageRecord record;
  if (auto result = read_record(record, number, messages); result != Result::ok) return result;
  const std::string_view type = record.type == MessageRecord::kRecoverable ? "Recvrble" : "Fatal";
  lines = {format_to_buffer("%5ld %-9.9s %s", number, type, record.text)};

  std::set<int32_t> seen{number};  // In a damaged file the chain may lead back into itself.
  // The set begins with the message itself, so a chain of 12, 40, 41 and 12 again stops after 41.
  while (detail == MessageDetail::with_explanation && record.next_explanation > 0 &&
         seen.insert(record.next_explanation).second) {
    if (auto result = read_record(record, record.next_explanation, messages); result != Result::ok)
      return result;
    // Sixteen blanks align the text with the first line's: 5 for the number, 9 for the type and a
    // space after each.
    lines.push_back(format_to_buffer("%16r%s", ' ', record.text));
  }
  lines.emplace_back(" ");
  return Result::ok;
}

}  // namespace korvo
