#include "filemaint/relink/relink_run.h"

#include <tuple>

#include "core/file_names.h"
#include "core/process/switching.h"
#include "filemaint/relink/relink_screen.h"
#include "filemaint/relink/work_list.h"
#include "terminal/entry/keys.h"
#include "terminal/entry/prompts.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kWarningRow = 7;
constexpr int kSortRow = 14;

/// Whether the first pending job went to the sort program, which comes back only when it succeeds.
/// Without that, nothing is known of the work file.
bool is_back_from_sort = false;

/// One for the process, so that "!!" holds from job to job.
InterruptWatch interrupt_watch;

// A work file that stays behind is overwritten by the next.
void remove_work_file(const RelinkJob& job) {
  std::ignore = delete_record_file(std::string(job.work_file_path));
}

void end_failed_job(WorkList& list, const RelinkJob& job, RelinkEnd end) {
  remove_work_file(job);
  if (end == RelinkEnd::not_opened) list.remove();
}

void offer_to_abort(WorkList& list, const RelinkJob& job) {
  if (!ask_continue_or_abort()) return;
  remove_work_file(job);
  list.remove();
  restart_program();
}

void begin_job(WorkList& list, const RelinkJob& job) {
  WholeRecordSort sort;
  PendingSort pending;
  const RelinkEnd end = build_relink_work_file(job, progress_panel(), sort);
  if (end != RelinkEnd::done || pending.prepare(identity(), sort) != Result::ok)
    return end_failed_job(list, job, end);
  move_cursor(kSortRow, 0);
  is_back_from_sort = true;
  pending.start();
}

/// Once without asking. A job that keeps failing must not bar the way to the program.
void begin_job_again(WorkList& list, const RelinkJob& job) {
  draw_relink_screen();
  if (list.was_begun_again(job)) {
    print_at(kWarningRow, 0, Attr::high,
             "Relinking %s did not finish. Its links may be incomplete.",
             data_file(company_of(job), job.detail_file).name);
    print_at(kWarningRow + 1, 0, Attr::normal,
             "Continue tries it again. Abort gives up this file and those after it.");
    offer_to_abort(list, job);
  } else if (list.note_begun_again(job) != Result::ok) {
    return;
  }
  begin_job(list, job);
}

void finish_job(WorkList& list, RelinkJob job) {
  const RelinkEnd end = relink_detail_file(job, progress_panel());
  if (end == RelinkEnd::out_of_date) return begin_job_again(list, job);
  if (end != RelinkEnd::done) return end_failed_job(list, job, end);

  job.detail_file = RelinkJob::kDone;
  if (list.rewrite(job) != Result::ok) return;
  if (const auto next = list.first_pending()) {
    if (interrupt_watch.pause_requested()) offer_to_abort(list, *next);
    begin_job(list, *next);
  }
}

}  // namespace

void start_relink_work_list() {
  WorkList list;
  if (const auto job = list.first_pending()) begin_job(list, *job);
}

void resume_relink_work_list() {
  const bool is_sorted = std::exchange(is_back_from_sort, false);
  common().message_shown = false;
  WorkList list;
  if (const auto job = list.first_pending())
    is_sorted ? finish_job(list, *job) : begin_job_again(list, *job);
}

}  // namespace korvo
