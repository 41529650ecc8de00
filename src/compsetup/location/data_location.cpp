// Specify Data Location: the folder of each data file of a company.
#include "compsetup/dialogue.h"
#include "compsetup/location/location_list.h"
#include "compsetup/programs.h"
#include "core/dictionary/path_table.h"
#include "runtime/authorization.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

constexpr int kProgram = 7;
// Letters arrive as capitals, which is why obey_choice compares with capitals only.
constexpr Field kChoiceField{.row = 6, .col = 25, .length = 2, .upper_case = true};
constexpr Field kFolderField = folder_field(7, 25);

void paint_data_location_form() {
  paint_screen();
  paint_selection_labels();
  print_at(kCompanyNameRow, 0, Attr::normal, "Company Name    %c", vertical_line());
  print_at(kChoiceField.row, 0, Attr::normal, "File Number             %c   (A=All,R=Roll,Q=Quit)",
           vertical_line());
  print_at(kFolderField.row, 0, Attr::normal, "File Drive Assignment   %c", vertical_line());
  paint_data_location_list();
}

// Holds the file dictionary exclusively from open_company until save. In between, assign_folder
// changes only the copy in memory, and the form goes back and forth between file number and
// folder.
class DataLocationDialogue {
 public:
  // Stepping back from the file number saves, just as Q does, so the dictionary of one company is
  // no longer held when another is asked for.
  void run() {
    run_form({application_step(id_, help(kProgram, 1)),
              company_step(id_, help(kProgram, 2),
                           {.rule = CompanyRule::not_master,
                            .accept = [this] { return open_company(); },
                            .on_back = [] { blank_field(kCompanyField); }}),
              field_step(choice_, {.field = kChoiceField,
                                   .topic = help(kProgram, 3),
                                   .prepare = [this] { choice_.clear(); },
                                   .accept = [this] { return obey_choice(); },
                                   .on_back = [this] { save(); },
                                   .forward = FieldStep::Forward::back}),
              folder_step(folder_, {.field = kFolderField,
                                    .topic = help(kProgram, 4),
                                    .probe_name = kDataProbeName,
                                    .accept = [this] { return assign_folder(); },
                                    .on_back = [this] { forget_folder(); }})});
  }

 private:
  Move open_company() {
    // The dictionary is taken last, so a refused authorization or an unknown company leaves no
    // file held.
    if (!authorize_system_manager(id_) || show_company_name(id_) != Result::ok ||
        !hold_file_dictionary(id_, held_, dictionary_)) {
      return Move::again();
    }
    work_with_company(id_);
    show_list_from(0);
    return Move::next();
  }

  void show_list_from(size_t position) {
    // The place where the list stopped is kept, so that R shows the files that follow.
    list_position_ = show_data_location_list(id_, dictionary_, position);
  }

  Move obey_choice() {
    const std::string_view choice = trim(choice_);
    if (choice == "Q") {
      save();
      return Move::finish();
    }
    if (choice == "R") {
      show_list_from(list_position_);
      return Move::again();
    }
    // What is neither Q nor R is looked up as a file number. A goes on without a file, because
    // assign_folder takes a null chosen_ to mean all of them.
    chosen_ = dictionary_.find(decimal_value(choice));
    return chosen_ || choice == "A" ? Move::next() : reject();
  }

  void forget_folder() {
    blank_field(kFolderField);
    folder_.clear();
  }

  Move assign_folder() {
    if (!ask_are_you_sure()) {
      blank_field(kFolderField);
      return Move::back();
    }
    const PathCode code = get_path_code(folder_);
    // Code 0 means that no code was obtained. It must not reach a record, where 0 keeps the file
    // off the list, so the folder is asked for again.
    if (code == 0) return Move::again();

    if (chosen_) {
      // A file with code 0 keeps it, so choosing a file that is not on the list changes nothing.
      if (chosen_->record.path_code != 0) chosen_->record.path_code = code;
      // The pointer difference is the place of the file in the dictionary, 3 for the fourth one,
      // so the list begins with the file just changed.
      show_list_from(chosen_ - dictionary_.files.data());
    } else {
      for (FileDescription& file : dictionary_.files) file.record.path_code = code;
      show_list_from(0);
    }
    return Move::back();
  }

  void save() {
    const Result result = save_file_dictionary(id_, dictionary_, held_);
    // The file is let go whether or not the save succeeded, and before the message, so the hold
    // does not last while an error is shown.
    held_.reset();
    show_error(result, file_dictionary_file(id_).name);
    blank_company_name();
    blank_field(kChoiceField);
    blank_field(kFolderField);
  }

  CompanyId id_;
  OpenFile held_;
  FileDictionary dictionary_;
  size_t list_position_ = 0;
  std::string choice_;
  // Points into dictionary_.files, so it is good only as long as that list is neither reloaded nor
  // resized.
  FileDescription* chosen_ = nullptr;  ///< Null for all files.
  std::string folder_;
};

}  // namespace

void run_specify_data_location() {
  start_program({kProgram, "Specify Data Location", "03.00"});
  for (;;) {
    paint_data_location_form();
    run_select_line({"Specify"}, SelectType::program_menu);
    // A new object for each pass: no company, list position or pointer is carried over.
    DataLocationDialogue().run();
  }
}

}  // namespace korvo
