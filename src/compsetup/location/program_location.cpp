// Specify Program Location: one folder for all the programs of a company.
#include "compsetup/dialogue.h"
#include "compsetup/programs.h"
#include "core/dictionary/path_table.h"
#include "runtime/authorization.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kProgram = 9;
constexpr Field kFolderField = folder_field(6, kSelectionColumn);

/// Programs that the application lacks stay without a folder, but it always has its menu.
void relocate_programs(ProgramLocationRecord& locations, PathCode folder) {
  // With folder 7, the codes 0, 3, 0, 5 become 0, 7, 0, 7 here, and the line below makes the first
  // one 7 as well.
  std::ranges::replace_if(
      locations.folders, [](PathCode code) { return code != 0; }, folder);
  locations.folders.front() = folder;
}

// Keeps the company dictionary held from open_company until the new locations are written or the
// user steps back, so the record that was read cannot be changed by others before it is rewritten.
class ProgramLocationDialogue {
 public:
  void run() {
    const auto blank_selection = [] {
      blank_field(kApplicationField);
      blank_field(kCompanyField);
    };
    run_form(
        {application_step(id_, help(kProgram, 1)),
         company_step(id_, help(kProgram, 2),
                      {.accept = [this] { return open_company(); }, .on_back = blank_selection}),
         folder_step(folder_, {.field = kFolderField,
                               .topic = help(kProgram, 3),
                               .accept = [this] { return assign_folder(); },
                               .on_back = [this] { leave_folder(); }})});
  }

 private:
  Move open_company() {
    CompanyRecord company;
    // The company record is read for the name that hold_company_dictionary shows; nothing else
    // here uses it.
    if (!authorize_system_manager(id_) || !hold_company_dictionary(id_, dictionary_, company))
      return Move::again();
    if (auto result = read_record(locations_, kProgramLocationRecordNumber, dictionary_);
        result != Result::ok) {
      show_error(result, company_dictionary_file(id_).name);
      return Move::abandon();
    }
    // The first folder stands for all of them as the proposal. When its path cannot be read, the
    // field starts empty.
    if (read_path_table_entry(locations_.folders.front(), folder_) != Result::ok) folder_.clear();
    work_with_company(id_);
    return Move::next();
  }

  void leave_folder() {
    blank_field(kFolderField);
    // The company step takes a dictionary exclusively again, so this one has to be let go before
    // the user returns to it.
    dictionary_.reset();
  }

  Move assign_folder() {
    // Both refusals come before locations_ is touched, and the dictionary stays held while the
    // folder is asked for again.
    if (!ask_are_you_sure()) return Move::again();
    const PathCode code = get_path_code(folder_);
    if (code == 0) return Move::again();

    relocate_programs(locations_, code);
    // The form starts over at the application, so the old selection is blanked first.
    for (const Field& field : {kApplicationField, kCompanyField, kFolderField}) blank_field(field);
    blank_company_name();
    // Lets the dictionary go even when the write fails, so the form can return to its first step
    // with no file held.
    save_company_dictionary_record(id_, bytes_of(locations_), kProgramLocationRecordNumber,
                                   dictionary_);
    return Move::to(0);
  }

  CompanyId id_;
  OpenFile dictionary_;
  ProgramLocationRecord locations_;
  std::string folder_;
};

}  // namespace

void run_specify_program_location() {
  start_program({kProgram, "Specify Location", "03.01"});
  for (;;) {
    paint_selection_header();
    print_at(kFolderField.row, 0, Attr::normal, "Drive Assignment");
    run_select_line({"Specify Location"}, SelectType::program_menu);
    // A new object for each pass, so an abandoned form leaves neither its folder nor its open
    // dictionary to the next one.
    ProgramLocationDialogue().run();
  }
}

}  // namespace korvo
