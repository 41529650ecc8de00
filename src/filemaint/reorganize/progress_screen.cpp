#include "filemaint/reorganize/progress_screen.h"

#include "core/process/reporting.h"
#include "core/process/switching.h"
#include "terminal/entry/keys.h"
#include "terminal/entry/prompts.h"

namespace korvo {
namespace {

constexpr int kFrameTop = 8;
constexpr int kTitleRow = 9;
constexpr int kMasterRow = 11;
constexpr int kCounterRow = 15;
constexpr int kFrameBottom = 17;
constexpr int kTextColumn = 2;
constexpr int kTextWidth = 76;
constexpr int kCountColumn = 39;
constexpr int kAnswerColumn = 24;

void check_reorganize_interrupt() {
  static InterruptWatch watch;  // "!!" holds for the rest of the process.
  while (watch.pause_requested()) {
    if (ask_continue_or_abort()) restart_program();
  }
}

}  // namespace

void ProgressScreen::begin_company(const CompanyId& id) {
  dismiss_message();  // The failure of one company must not silence that of the next.
  draw_box(kFrameTop, kFrameBottom, kScreenColumns - 1, Attr::normal);
  print_centred(
      kTitleRow, Attr::high,
      format_to_buffer("Reorganize Files for %s   Company Number %s", id.application, id.company));
  bar_ = ProgressBar(kBarRow);
  last_count_.reset();
}

void ProgressScreen::end_company() { clear_lines(kTitleRow + 1, kFrameBottom); }

void ProgressScreen::reach(double fraction) {
  check_reorganize_interrupt();
  bar_.show(fraction);
}

void ProgressScreen::begin_master(int file, const FileHeader& header) {
  blank_at(kMasterRow, kTextColumn, kTextWidth);
  print_at(kMasterRow, kTextColumn, Attr::high,
           "Master File Number %d :  Total Records = %ld  Records Used = %ld", file,
           header.total_records, header.total_used);
}

void ProgressScreen::count(int32_t records, std::string_view label) {
  if (!last_count_ || records < *last_count_)
    print_at(kCounterRow, kTextColumn, Attr::high, "%-25.25s:Records =              ", label);
  print_at(kCounterRow, kCountColumn, Attr::high, "%ld", records);
  last_count_ = records;
  flush_console_output();
}

void ProgressScreen::end_count() {
  last_count_.reset();
  blank_at(kCounterRow, kTextColumn, kTextWidth);
}

bool ProgressScreen::may_rebuild_in_place(int64_t bytes_needed) {
  dismiss_message();
  show_error(Result::no_room_for_keys, std::to_string(bytes_needed));
  print_at(clear_line(kPromptRow), 0, Attr::high, "Start Over or Continue?   (S/C)");
  std::optional<char> answer;
  while (!(answer = ask_letter(kPromptRow, kAnswerColumn, "SC", help(kReorganizeProgram, 3))))
    show_error(Result::invalid_entry);
  clear_line(kPromptRow);
  return answer == 'C';
}

}  // namespace korvo
