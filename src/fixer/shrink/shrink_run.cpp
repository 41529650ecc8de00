/*
 * Carries out the shrink mode for the files of a Selection. Companies of other applications are
 * asked for first, then a confirmation, and only then are the masters shrunk one after another.
 * Each shrink reports through a listener, which feeds the status line and a mark beside it. Files
 * are replaced one by one, so those already done stay shrunk when a later one fails.
 */
#include "fixer/shrink/shrink_run.h"

#include "fixer/shrink/company_grid.h"
#include "fixer/shrink/shrink.h"
#include "fixer/work_area.h"
#include "terminal/entry/prompts.h"

namespace korvo::fixer {
namespace {

constexpr int kMarkColumn = 78;

std::string_view stage_text(ShrinkStage stage) {
  switch (stage) {
    case ShrinkStage::making_work_files: return "Verifying Adequate Work Space";
    case ShrinkStage::checking_company: return "Checking Company Integrity";
    case ShrinkStage::copying: return "Shrinking Data File(s)";
    case ShrinkStage::renumbering: return "Affecting Dependent Data File(s)";
    default: return kUpdatingDictionary;
  }
}

ShrinkOutcome shrink_with_progress(const ShrinkRequest& request) {
  bool marked = false;
  // Successive calls show and remove the mark, so it blinks as records are handled; the flush
  // brings each change out at once.
  const auto toggle_mark = [&] {
    marked = !marked;
    print_text_at(kStatusRow, kMarkColumn, Attr::high, marked ? "*" : " ");
    flush_console_output();
  };
  show_current_file(request.company.id(), request.file);
  ShrinkOutcome outcome = shrink_data_file(
      request, {[](ShrinkStage stage) { show_status(stage_text(stage)); }, toggle_mark});
  clear_line(kStatusRow);
  return outcome;
}

void shrink_each_file(const Selection& selection, const std::vector<Company>& affected) {
  clear_work_lines();
  print_at(kHeadingRow, 0, Attr::high, "File(s) being Shrunk:");
  FileList list;
  bool any_is_shrunk = false;
  for (const FileDescription* file : selection.files()) {
    // A selection of all files can include some that are not masters, and these are skipped
    // without a message.
    if (!selection.is_master(*file)) continue;
    const ShrinkOutcome outcome =
        shrink_with_progress({selection.company, file->number(), affected});
    if (outcome.result == Result::commit_unfinished) {
      // It has been told which files wait; once they are in place, they are shrunk.
      break;
    }
    // False here means that the file was shrunk. After a failure that is passed over the loop goes
    // on with the next file; any other ends the run.
    if (!show_failure(outcome)) {
      any_is_shrunk = true;
      const CompanyId id = selection.company.id();
      list.add(format_to_buffer(
          "%-14sDone.", format_to_buffer("%s%s%02d", id.application, id.company, file->number())));
    } else if (!outcome.passed_over) {
      // The files before this one have lost their keys all the same.
      if (any_is_shrunk) show_failure({Result::reorganize_and_relink});
      return;
    }
  }
  clear_work_lines();
  show_failure({Result::reorganize_and_relink});
}

}  // namespace

void shrink_data_files(const Selection& selection) {
  // When all files are chosen there is no number, and the applications that refer to any of them
  // are found.
  const auto applications = affected_applications(selection.company.application, selection.file);
  const auto affected =
      applications.empty() ? std::vector<Company>{} : show_affected_applications(applications);
  // An empty list still leads to the question, but leaving the grid gives no list, and then
  // nothing is asked or shrunk.
  if (affected && ask_are_you_sure()) {
    shrink_each_file(selection, *affected);
  } else {
    clear_work_lines();
  }
}

}  // namespace korvo::fixer
