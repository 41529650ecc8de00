/*
 * Shows how a reorganize run is getting on and puts its questions to the user. The run reports
 * through callbacks, some of which share one frame with the bar and the last count; a new company
 * starts that frame afresh. The callback for progress also looks for an interrupt, and so may
 * restart the program instead of drawing the bar.
 */
#include "filemaint/reorganize/progress_screen.h"

#include <memory>
#include <optional>

#include "core/process/reporting.h"
#include "core/process/switching.h"
#include "terminal/entry/keys.h"
#include "terminal/entry/prompts.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

constexpr int kFrameTop = 8;
constexpr int kBarRow = 13;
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
  // Asked again after each choice to go on, since another request may have come in meanwhile.
  while (watch.pause_requested()) {
    if (ask_continue_or_abort()) restart_program();
  }
}

void begin_company(const CompanyId& id) {
  dismiss_message();  // The failure of one company must not silence that of the next.
  draw_box(kFrameTop, kFrameBottom, kScreenColumns - 1, Attr::normal);
  print_centred(
      kTitleRow, Attr::high,
      format_to_buffer("Reorganize Files for %s   Company Number %s", id.application, id.company));
  show_console_output();
}

void show_master(int file, const FileHeader& header) {
  blank_at(kMasterRow, kTextColumn, kTextWidth);
  print_at(kMasterRow, kTextColumn, Attr::high,
           "Master File Number %d :  Total Records = %ld  Records Used = %ld", file,
           header.total_records, header.total_used);
  show_console_output();
}

/// The label is written again only when the count starts over, which is when a step begins: it is
/// shown at once, the count as time goes by.
void show_count(int32_t records, std::string_view label, std::optional<int32_t>& last_count) {
  // After 100 and 200, a count of 50 begins a new step; an equal count does not.
  const bool begins = !last_count || records < *last_count;
  // The blanks behind the label wipe the digits of a longer number left by the step before.
  if (begins)
    print_at(kCounterRow, kTextColumn, Attr::high, "%-25.25s:Records =              ", label);
  print_at(kCounterRow, kCountColumn, Attr::high, "%ld", records);
  last_count = records;
  if (begins) show_console_output();
}

bool ask_to_rebuild_in_place(int64_t bytes_needed) {
  dismiss_message();
  show_error(Result::no_room_for_keys, std::to_string(bytes_needed));
  print_at(clear_line(kPromptRow), 0, Attr::high, "Start Over or Continue?   (S/C)");
  std::optional<char> answer;
  // Repeats until one of the two letters is given; an empty answer counts as invalid.
  while (!(answer = ask_letter(kPromptRow, kAnswerColumn, "SC", help(kReorganizeProgram, 3))))
    show_error(Result::invalid_entry);
  clear_line(kPromptRow);
  // S gives false, which refuses the rebuild in place.
  return answer == 'C';
}

}  // namespace

ReorganizeProgress progress_screen() {
  struct Frame {
    ProgressBar bar{kBarRow};
    std::optional<int32_t> last_count;
  };
  // Shared because the callbacks outlive this call and must see the same bar and count.
  const auto frame = std::make_shared<Frame>();
  return {
      .on_company =
          [frame](const CompanyId& id) {
            begin_company(id);
            *frame = {};
          },
      .on_company_end = [] { clear_lines(kTitleRow + 1, kFrameBottom); },
      .on_reach =
          [frame](double fraction) {
            check_reorganize_interrupt();
            frame->bar.show(fraction);
          },
      .on_master = show_master,
      .on_count = [frame](
                      int32_t records,
                      std::string_view label) { show_count(records, label, frame->last_count); },
      .on_count_end =
          [frame] {
            // Without this, a step whose first count is not below the last one shown would go
            // without its label.
            frame->last_count.reset();
            blank_at(kCounterRow, kTextColumn, kTextWidth);
          },
      .may_rebuild_in_place = ask_to_rebuild_in_place,
  };
}

}  // namespace korvo
