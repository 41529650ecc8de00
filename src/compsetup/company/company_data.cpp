// Specify Company Data: installing a company, and changing its company record.
#include <optional>
#include <tuple>

#include "compsetup/company/company_form.h"
#include "compsetup/company/versions.h"
#include "compsetup/programs.h"
#include "core/dictionary/company_dictionary.h"
#include "core/dictionary/current_company.h"
#include "core/records/probe.h"
#include "core/records/recovery.h"
#include "engines/template_copy.h"
#include "runtime/authorization.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

using namespace company_form;

/// Unlike a notice it does not stand in the way of a failure that follows.
void report_company_setup_step(std::string_view status) {
  dismiss_message();
  print_text_at(kMessageRow, 0, Attr::high, status);
  show_console_output();
}

// Accepts an application only if both of its master dictionaries can be opened exclusively. The
// first that cannot is named in the refusal, and the versions are shown only once both have
// passed.
Move check_templates(const CompanyId& id) {
  for (const FileName& name :
       {company_dictionary_file(id.master()), file_dictionary_file(id.master())}) {
    if (auto result = probe_record_file(name, OpenMode::exclusive); result != Result::ok)
      return reject(as_company_result(result), name.name);
  }
  show_data_file_versions(id, VersionPanel::application);
  return Move::next();
}

// Here `ok` from `check_company_exists` means that the company may be installed; any other result
// refuses the entry.
Move check_company_is_new(const CompanyId& id) {
  const CompanyFailure failure = check_company_exists(id);
  return failure.result == Result::ok ? Move::next() : reject(failure.result, failure.insert);
}

// Takes the request by value, so the progress callback is set on a copy. Success returns early,
// past the failure messages below, and a failure without a file name shows no error here.
void create_company(TemplateCopy request) {
  report_company_setup_step("Finding Utility Files");
  request.on_create = [](const FileName& file) {
    report_company_setup_step("Creating " + file.name);
  };
  const TemplateCopyOutcome outcome = copy_dictionary_templates(request);
  if (outcome.ok()) {
    std::ignore = register_application(request.id);  // Shown; the company stands all the same.
    return work_with_company(request.id);
  }
  if (!outcome.file.name.empty()) show_error(outcome.result, outcome.file.name);
  // Another station was quicker. This message has no window, and the screen is repainted next.
  if (outcome.result == Result::company_exists) wait_for_return_key();
}

void install_company() {
  // Named, so that it lasts through the form and the copying; an unnamed temporary would be gone
  // at once.
  const ReplacedMessage not_found(Result::not_found, Result::not_found_in_setup);
  TemplateCopy request;
  CompanyId& id = request.id;
  CompanyRecord record;
  // An install of the company that was cut short left no DS.DAT, and so nothing to back up or
  // restore: installing it again takes the change up, and its commit clears it.
  std::optional<ReplacingStrandedCommits> taking_up;
  const auto take_up = [&] {
    // Must be in place before the check, which has to run under it. A refused company drops it
    // again, while an accepted one keeps it until the company is asked for anew or the function
    // returns.
    taking_up.emplace(id.application + id.company);
    const Move move = check_company_is_new(id);
    if (move != Move::next()) taking_up.reset();
    return move;
  };
  const auto start_afresh = [&] {
    taking_up.reset();
    blank_company_name();
    // `id` refers into `request`. The new value is complete before it is assigned, so the
    // application survives while the company and both folders return to their defaults. The steps
    // refer to these same objects and see the change.
    request = {.id = {.application = id.application}};
    record = {};
  };

  // The steps hold references to `id`, `record` and `request`, which must outlive `run_form`.
  // Their order is that of the form: application, company, record lines, data folder, program
  // folder.
  std::vector<Step> steps{
      application_step(id, kApplicationHelp,
                       {.prefills_company = false, .accept = [&] { return check_templates(id); }}),
      company_step(id, kCompanyHelp, {.prepare = start_afresh, .accept = take_up, .on_back = [] {
                                        blank_field(kCompanyField);
                                      }})};
  add_record_steps(record, steps);
  steps.push_back(folder_step(request.data_folder, {kDataFolderField, kDataFolderHelp}));
  steps.push_back(folder_step(request.program_folder, {.field = kProgramFolderField,
                                                       .topic = kProgramFolderHelp,
                                                       .refusal = Result::invalid_entry}));

  // Copying starts only beyond this line, so leaving the form or answering no creates no company.
  if (run_form(steps) != FormEnd::completed || !ask_are_you_sure()) return;
  request.company_record = record;
  create_company(request);
}

// Edits the record of an installed company. Its dictionary stays open in `dictionary` from the
// company step until the record is saved, and nothing is saved unless the form is completed and
// confirmed.
void change_company_data() {
  CompanyId id;
  CompanyRecord record;
  OpenFile dictionary;
  const auto show_application = [&] {
    show_data_file_versions(id, VersionPanel::application);
    return Move::next();
  };
  const auto offer_current_company = [&] {
    // Lets go of the company opened before, so that another can be chosen.
    dictionary.reset();
    blank_company_name();
    id.company = console_company(id.application);
  };
  const auto open_company = [&] {
    // The order counts: a user who is not authorized never gets as far as holding the dictionary.
    // Either failure asks for the company again.
    if (!authorize_system_manager(id) || !hold_company_dictionary(id, dictionary, record))
      return Move::again();
    show_record(record);
    show_data_file_versions(id, VersionPanel::with_company);
    work_with_company(id);
    return Move::next();
  };

  std::vector<Step> steps{
      application_step(id, kApplicationHelp,
                       {.prefills_company = false, .accept = show_application}),
      company_step(id, kCompanyHelp,
                   {.prepare = offer_current_company, .accept = open_company, .on_back = [] {
                      blank_field(kCompanyField);
                    }})};
  add_record_steps(record, steps);

  if (run_form(steps) != FormEnd::completed || !ask_are_you_sure()) return;
  // No step edits the company code inside the record, so it is set from the entry before the whole
  // record is written back.
  record.company = id.company;
  save_company_dictionary_record(id, bytes_of(record), kCompanyRecordNumber, dictionary);
}

}  // namespace

void run_specify_company_data() {
  constexpr int kInstall = 1;
  start_program({kProgram, "Specify Company Data", "03.01"});
  // The loop has no exit of its own. Painting on each round replaces what the last install or
  // change left on the screen.
  for (;;) {
    company_form::paint();
    // Choices count from 1 in the order listed, so anything but 1 is Change Data.
    if (run_select_line({"Install Company", "Change Data"}, SelectType::program_menu) == kInstall) {
      install_company();
    } else {
      change_company_data();
    }
  }
}

}  // namespace korvo
