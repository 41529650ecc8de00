/*
 * Runs the screen loop of the reorganize program: it asks for application, company and file, has
 * the choice confirmed and starts the work. The questions write into one selection, which outlives
 * a round of the loop. The company comes before the file because the list of masters is read from
 * that company's dictionary, and a choice of several companies or applications skips the file
 * question.
 */
#include "filemaint/reorganize/program.h"

#include <tuple>

#include "core/dictionary/company_dictionary.h"
#include "core/file_names.h"
#include "filemaint/reorganize/master_list.h"
#include "filemaint/reorganize/progress_screen.h"
#include "runtime/selection.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

constexpr std::string_view kBasicProductPrefix = "KQ";
constexpr std::string_view kAllFiles = "A";
constexpr Field kFileField{.row = 4, .col = kSelectionColumn, .length = 2};

void paint_prompts() {
  paint_screen();
  print_at(kApplicationRow, 0, Attr::normal,
           "Application Code%c     ('ALL' = All Modules for below Company)", vertical_line());
  print_at(kCompanyRow, 0, Attr::normal, "Company Number  %c   ('00' = All Companies)",
           vertical_line());
  print_at(kFileField.row, 0, Attr::normal, "File Number     %c   (A = All Files)",
           vertical_line());
  draw_rule(kFileField.row + 1);
}

Step application_question(CompanyId& id) {
  const auto accept = [&id] {
    return id.application.starts_with(kBasicProductPrefix) ? reject() : Move::next();
  };
  return application_step(
      id, help(kReorganizeProgram, 1),
      {.keeps_entry = true, .prefills_company = false, .shortest = 2, .accept = accept});
}

Step company_question(ReorganizeSelection& selection) {
  const auto accept = [&selection] {
    const CompanyId& id = selection.id;
    // Set before the form can finish early, or a file number from an earlier round would still
    // apply.
    selection.file = kEveryMaster;
    if (selects_several(id)) return Move::finish();
    const CompanyFailure failure = company_failure(id, load_company_record(id));
    if (failure.result == Result::ok) return Move::next();
    // Only this failure is shown as it is; the others are put down to a company that was not
    // found.
    if (failure.result == Result::company_out_of_reach)
      return reject(failure.result, failure.insert);
    return reject(Result::company_not_found, company_dictionary_file(id).name);
  };
  return company_step(selection.id, help(kReorganizeProgram, 2),
                      {.rule = CompanyRule::two_characters, .accept = accept});
}

Move ask_file_number(ReorganizeSelection& selection) {
  const std::set<int> masters = show_master_file_list(selection.id);
  // The message belongs to the loop's step, so it appears only after an entry has been refused.
  for (;; show_error(Result::invalid_entry)) {
    std::string entry(kAllFiles);
    if (ask_field(kFileField, entry, help(kReorganizeProgram, 3)) == FieldExit::back) {
      clear_list_area();
      return Move::back();
    }
    // Either case will do, and what follows the first letter is ignored; any other entry must be
    // the number of a listed master.
    const bool all = upper_case_string(entry).starts_with(kAllFiles);
    selection.file = all ? kEveryMaster : decimal_value(entry);
    if (all || masters.contains(selection.file)) break;
  }
  // Shows the entry as it was understood: 5 appears as a 5 behind a blank.
  print_at(kFileField.row, kFileField.col, Attr::high, "%-2s",
           selection.file == kEveryMaster ? std::string(kAllFiles)
                                          : format_to_buffer("%2d", selection.file));
  clear_list_area();
  return Move::next();
}

bool ask_selection(ReorganizeSelection& selection) {
  return run_form({application_question(selection.id), company_question(selection),
                   [&] { return ask_file_number(selection); }}) == FormEnd::completed;
}

}  // namespace

int key_batch_size(std::string_view setting) {
  const int32_t size = decimal_value(setting);
  // Zero, negative and too large sizes fall back to the default instead of being clamped.
  return size >= 1 && size <= kLargestKeyBatch ? size : kDefaultKeyBatch;
}

void run_reorganize_data_files() {
  start_program({kReorganizeProgram, "Reorganize Data Files", "03.03"});
  ReorganizeSelection selection{
      .id = {std::string(kAllApplications), std::string(kMasterCompany)},
      .batch_size = key_batch_size(host::environment("KLOOP").value_or(""))};
  for (;;) {
    paint_prompts();
    run_select_line({"Reorganize"}, SelectType::program_menu);
    // Backing out of the form or declining leads to fresh prompts and the select line; the loop
    // itself has no way out, as the function must not return.
    if (!ask_selection(selection) || !ask_are_you_sure()) continue;
    std::ignore = reorganize_files(selection, progress_screen());  // Its failures have been shown.
  }
}

}  // namespace korvo
