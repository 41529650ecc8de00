// Specify File Sizes: the answers to an application's questions become its files' records wanted.
#include "compsetup/dialogue.h"
#include "compsetup/programs.h"
#include "compsetup/sizes/editor.h"
#include "compsetup/sizes/reports.h"
#include "compsetup/sizes/sized_company.h"
#include "core/process/switching.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"

namespace korvo {
namespace {

// Returns false when there are no questions or the answers were not confirmed, and then nothing is
// saved. It returns true once saving was tried, even if that failed, as the error has been shown
// by then.
bool specify_file_sizes(SizedCompany& company) {
  work_with_company(company.id);
  if (company.questions.empty() || !edit_file_size_answers(company.questions, company.dictionary)) {
    clear_size_answer_page();
    return false;
  }
  // The answers must be in the dictionary before the save, which is given both.
  apply_size_answers(company.questions, company.dictionary);
  const SaveOutcome outcome =
      save_file_sizes(company.id, company.questions, company.dictionary, company.ds, company.fr);
  show_error(outcome.result, outcome.file.name);
  return true;
}

void run_print_menu() {
  constexpr int kFileSizes = 1;
  // The header is painted again only after a printout; on entry the caller's is still on the
  // screen.
  for (;; paint_selection_header()) {
    const int choice = run_select_line({"File Sizes", "Error Messages"}, SelectType::sub_selection);
    if (choice == kQuitChosen) return;
    if (choice == kFileSizes) {
      print_file_sizes();
    } else {
      print_error_messages();
    }
  }
}

}  // namespace

void run_specify_file_sizes() {
  constexpr int kSpecifySizes = 1;
  start_program({kFileSizesProgram, "Specify File Sizes", "03.01"});
  for (;;) {
    paint_selection_header();
    const int choice = run_select_line({"Specify Sizes", "Print"}, SelectType::sub_selection);
    // Control must not come back from here, since the quit choice would otherwise fall through to
    // the print menu.
    if (choice == kQuitChosen) goto_program("P00");
    if (choice == kSpecifySizes) {
      select_sized_company(specify_file_sizes);
    } else {
      run_print_menu();
    }
  }
}

}  // namespace korvo
