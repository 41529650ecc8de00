/*
 * Asks which application, company and detail file to relink, builds a work list from the answers
 * and starts it. The three fields form one selection, which each step checks and fills in before
 * the next is asked. A list already on the disk is taken up before the first menu, because each
 * job leaves for the sort program and comes back through the start of this one.
 */
#include "filemaint/relink/relink_program.h"

#include "core/dictionary/company_dictionary.h"
#include "core/file_names.h"
#include "filemaint/relink/relink_run.h"
#include "filemaint/relink/relink_screen.h"
#include "filemaint/relink/work_list.h"
#include "runtime/selection.h"
#include "runtime/start.h"
#include "terminal/entry/prompts.h"
#include "terminal/entry/select_line.h"

namespace korvo {
namespace {

constexpr int kProgram = 14;
constexpr std::string_view kAllFilesEntry = "A";
// None of these has a row in the link table, so they are refused at the first field.
constexpr std::string_view kUnlinkedApplications[] = {"KVBR", "KVFA", "KVQO", "KVQS", "KVCI"};
constexpr Field kDetailFileField{
    .row = kDetailFileRow, .col = kSelectionColumn, .length = 2, .upper_case = true};

Step ask_application(CompanyId& id) {
  const auto accept = [&id] {
    const bool has_no_links = std::ranges::count(kUnlinkedApplications, id.application) > 0;
    return has_no_links ? reject(Result::nothing_to_relink) : Move::next();
  };
  return application_step(id, help(kProgram, 1),
                          {.keeps_entry = true,
                           .prefills_company = false,
                           .shortest = 2,
                           .prepare = [&id] { id.application = kAllApplications; },
                           .accept = accept});
}

Move accept_company(RelinkSelection& selection) {
  const CompanyId& id = selection.id;
  // All applications, or the master company, takes in all detail files, so the form ends without
  // asking for one.
  if (id.application == kAllApplications || id.is_master()) {
    selection.detail_file = kAllDetailFiles;
    return Move::finish();
  }
  if (const CompanyFailure failure = company_failure(id, load_company_record(id));
      failure.result != Result::ok)
    return reject(failure.result, failure.insert);
  // The list stays up while the detail file is asked. If it fails, what was drawn is cleared and
  // the company is asked again.
  if (show_link_list(id) == Result::ok) return Move::next();
  clear_link_list();
  return Move::again();
}

Step ask_company(RelinkSelection& selection) {
  return company_step(selection.id, help(kProgram, 2),
                      {.rule = CompanyRule::two_characters,
                       .prepare = [&selection] { selection.id.company = kMasterCompany; },
                       .accept = [&selection] { return accept_company(selection); }});
}

Move accept_detail_file(std::string_view entry, RelinkSelection& selection) {
  if (entry == kAllFilesEntry) {
    selection.detail_file = kAllDetailFiles;
    return Move::next();
  }
  const int file = decimal_value(entry);
  const LinkRows rows = find_link_rows(selection.id.application);
  // For KVAR, 6 is accepted because it is a detail file, although it is also the master of 7. File
  // 1 is a master alone and gets its own message, and 3 is in no row. A 0 is refused too, so it
  // cannot pass for `kAllDetailFiles`.
  if (std::ranges::count(rows, file, &LinkRow::detail_file) == 0) {
    const bool is_master = std::ranges::count(rows, file, &LinkRow::master_file) > 0;
    return reject(is_master ? Result::not_a_detail_file : Result::invalid_entry);
  }
  selection.detail_file = file;
  return Move::next();
}

Step ask_detail_file(std::string& entry, RelinkSelection& selection) {
  // File 6 is filled in as " 6", which is why the entry is trimmed before it is judged.
  const auto prefill = [&] {
    entry = selection.detail_file == kAllDetailFiles
                ? std::string(kAllFilesEntry)
                : format_to_buffer("%2d", selection.detail_file);
  };
  return field_step(entry, {.field = kDetailFileField,
                            .topic = help(kProgram, 3),
                            .prepare = prefill,
                            .accept = [&] { return accept_detail_file(trim(entry), selection); },
                            .on_back = clear_link_list});
}

/// Until the user steps back out of the first field.
void enter_relink_selection(RelinkSelection& selection) {
  // Declared outside the form because its steps refer to this string while they run.
  std::string file_entry;
  while (run_form({ask_application(selection.id), ask_company(selection),
                   ask_detail_file(file_entry, selection)}) == FormEnd::completed) {
    if (ask_are_you_sure() && build_relink_work_list(selection) == Result::ok)
      start_relink_work_list();
    // Reached after a refusal, a failure or the end of the list, any of which may have left other
    // text on the screen.
    draw_relink_screen();
  }
}

}  // namespace

void run_relink_program() {
  start_program({kProgram, "Relink Files", "03.04"});
  // Must come before the menu: after a sort, this call is what links the details of the job under
  // way.
  resume_relink_work_list();
  // The selection outlives each round, so the detail file chosen last is offered again.
  for (RelinkSelection selection;;) {
    draw_relink_screen();
    run_select_line({"Relink"}, SelectType::program_menu);
    enter_relink_selection(selection);
  }
}

}  // namespace korvo
