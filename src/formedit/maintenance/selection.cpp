// Which format to copy or delete, and the making of a company's layout file on the way.
#include "core/file_names.h"
#include "formedit/dialogue/description_list.h"
#include "formedit/dialogue/entries.h"
#include "formedit/formats/formats.h"
#include "formedit/maintenance/maintenance.h"

namespace korvo {
namespace {

constexpr Field kDestinationField{
    .row = kUpperSelectionRow, .col = 52, .length = 2, .upper_case = true};
// With a name of 12 characters this is the middle one of the three blanks before (Y/N).
constexpr int kCreateAnswerColumn = 39;
constexpr int kSingleFormatColumn = 50;

bool ask_to_create(const std::string& name, bool single_format) {
  print_at(clear_line(kPromptRow), 0, Attr::high, "%s Does Not Exist. Create It   (Y/N)", name);
  if (single_format) print_at(kPromptRow, kSingleFormatColumn, Attr::high, "(Single Format)");
  const auto answer = ask_letter(kPromptRow, kCreateAnswerColumn, "YN",
                                 topic_of(MaintenanceHelp::create_file), "N");
  clear_prompt_rows();
  // Any other outcome leaves the file unmade.
  return answer == 'Y';
}

Result copy_master(const FormatMaintenance& state, const CompanyId& id, LayoutFile& file) {
  // The master may already be held as the source, for exclusive use. Its contents are then taken
  // from there instead of opening the file a second time.
  const bool is_source = state.source.is_open() && state.source_id.is_master();
  LayoutFile template_file;
  if (!is_source) {
    if (auto result = template_file.open(id.master(), OpenMode::shared); result != Result::ok)
      return result;
  }
  const LayoutContents& master = (is_source ? state.source : template_file).contents();
  // Format -3 gives a file with only format 3 of the program, and 0 or above gives one with every
  // format. If the master lacks the single format, the new file has no used records.
  return file.create(id, state.format < 0 ? single_format_of(master, state.program, -state.format)
                                          : all_formats_of(master));
}

/// Whether the file was made, and is open.
bool create_company_layout_file(const FormatMaintenance& state, const CompanyId& id,
                                LayoutFile& file) {
  const std::string name = layout_file(id).name;
  // New files are made from the master, so a missing master cannot be made here and is only
  // reported.
  if (id.is_master()) {
    show_error(Result::not_found, name);
    return false;
  }
  if (!ask_to_create(name, state.format < 0)) return false;
  print_at(kPromptRow, 0, Attr::high, "Creating %s", name);
  const Result result = copy_master(state, id, file);
  clear_line(kPromptRow);
  // LayoutFile has already shown what went wrong, so the caller learns only whether the file is
  // there.
  return result == Result::ok;
}

Step layout_company_step(FormatMaintenance& state, CompanyId& id, LayoutFile& file,
                         const Field& field, MaintenanceHelp topic) {
  const auto open = [&] {
    if (id.company.find(' ') != std::string::npos) return reject();
    // A destination equal to the source needs no second opening, as destination() then returns the
    // source. In the source's own step id is state.source_id itself, so a source still open would
    // pass here whatever company was entered; it has to be closed before the user comes back to
    // that step.
    if (state.source.is_open() && id == state.source_id) return Move::next();
    const Result result = file.open_if_present(id);
    // Only a missing file leads to the offer to make one. Other failures have been shown, and the
    // company is asked for again.
    const bool is_open = result == Result::not_found ? create_company_layout_file(state, id, file)
                                                     : result == Result::ok;
    return is_open ? Move::next() : Move::again();
  };
  return company_step(
      id, topic_of(topic),
      {.field = field, .rule = CompanyRule::two_characters, .accept = open, .on_back = [field] {
         blank_field(field);
       }});
}

Move accept_format(FormatMaintenance& state, SelectionFor purpose) {
  const LayoutContents& source = state.source.contents();
  // Entering 0 lists the program's formats and then asks for the number again.
  if (state.format == 0) {
    list_formats(source, state.program, ListStyle::ruled);
    return Move::again();
  }
  // The destination shares the source's application and starts without a company, so none is left
  // from an earlier command.
  state.destination_id = {state.source_id.application};
  if (purpose == SelectionFor::copy) return Move::next();
  // A deletion needs no destination, so the form ends here. With two formats one can go; with a
  // single one the selection is given up.
  if (count_formats(source, state.program) > 1) return Move::finish();
  show_error(Result::last_format);
  return Move::abandon();
}

}  // namespace

bool select_source_and_destination(FormatMaintenance& state, SelectionFor purpose) {
  const auto accept_application = [&] {
    state.source_id.company.clear();
    return Move::next();
  };
  // The steps build on each other: the company step opens the source, the format step reads its
  // list and count from it, and the destination step looks at the format's sign if it has to make
  // a file. Stepping back from the program closes the source, so that another can be opened.
  const FormEnd end = run_form({
      application_step(state.source_id, topic_of(MaintenanceHelp::application),
                       {.field = kLayoutApplicationField,
                        .keeps_entry = true,
                        .prefills_company = false,
                        .shortest = kLayoutApplicationField.length,
                        .accept = accept_application}),
      layout_company_step(state, state.source_id, state.source, kLayoutCompanyField,
                          MaintenanceHelp::source_company),
      number_step(
          state.program, kProgramField, topic_of(MaintenanceHelp::program),
          [&] { return state.program >= 1 ? Move::next() : reject(); },
          [&] { state.source.close(); }),
      number_step(state.format, kFormatField, topic_of(MaintenanceHelp::format),
                  [&] { return accept_format(state, purpose); }),
      layout_company_step(state, state.destination_id, state.other_company, kDestinationField,
                          MaintenanceHelp::destination_company),
  });
  return end == FormEnd::completed;
}

}  // namespace korvo
