// Initialize Data Files: creates all the master files of a company, or one of them, empty.
#include "compsetup/dialogue.h"
#include "compsetup/initialize/initialize_screen.h"
#include "compsetup/programs.h"
#include "engines/initializer.h"
#include "runtime/authorization.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kProgram = 8;
constexpr int kFileLabelColumn = 30;
constexpr Field kFileField{.row = kApplicationRow, .col = 42, .length = 2};

// Selection fills masters_, the warning looks at it and run_initialization builds from it. With
// single_file_ set, choose_file first cuts it down to one record.
class InitializeDialogue {
 public:
  void run(bool single_file) {
    single_file_ = single_file;
    if (select() != FormEnd::completed) return;
    warn_of_built_files();
    if (ask_are_you_sure()) return run_initialization();
    show_notice("File(s) Not Initialized\a");
    wait_for_return_key();
  }

 private:
  FormEnd select() {
    return run_form({application_step(id_, help(kProgram, 1), {.keeps_entry = true}),
                     [this] { return ask_company(); },
                     field_step(file_number_, {.field = kFileField,
                                               .topic = help(kProgram, 3),
                                               .prepare = [this] { file_number_.clear(); },
                                               .accept = [this] { return choose_file(); },
                                               .on_back = [] { blank_field(kFileField); }})});
  }

  /// A company that was refused is not offered again.
  Move ask_company() {
    // company_step returns a step, which is called at once so that its outcome can be looked at
    // here.
    const Move move = company_step(
        id_, help(kProgram, 2),
        {.accept = [this] { return open_company(); }, .on_back = [this] { leave_company(); }})();
    if (move == Move::again()) id_.company.clear();
    return move;
  }

  // The dictionary and its exclusive hold are local to this call, so what the later steps need is
  // copied into masters_ before it returns.
  Move open_company() {
    OpenFile held;
    FileDictionary dictionary;
    if (show_company_name(id_) != Result::ok || !hold_file_dictionary(id_, held, dictionary))
      return Move::again();
    work_with_company(id_);
    // A refused authorization ends the form, while a company that cannot be opened is asked for
    // again.
    if (!authorize_system_manager(id_)) return Move::abandon();

    // The same object runs for selection after selection, and the company step can be repeated
    // within one, so records of an earlier company must go first.
    masters_.clear();
    for (const FileDescription& file : dictionary.files) {
      if (file.is_data_master()) masters_.push_back(file.record);
    }
    // Finishing here skips the file number step, and masters_ keeps all the data masters.
    if (!single_file_) return Move::finish();
    show_master_files(masters_);
    print_at(kFileField.row, kFileLabelColumn, Attr::normal, "File Number    ");
    return Move::next();
  }

  void leave_company() const {
    blank_field(kCompanyField);
    if (!single_file_) return;
    blank_company_name();
    clear_master_files();
  }

  Move choose_file() {
    // The number is looked up among the data masters only, so a file that is in the dictionary but
    // is no data master is refused like an unknown number.
    const auto chosen = std::ranges::find(masters_, decimal_value(file_number_), &FileRecord::file);
    if (chosen == masters_.end()) {
      show_error(Result::invalid_entry);
      blank_at(kFileField.row, kFileField.col, kFileField.length, Attr::error);
      return Move::again();
    }
    // The braces copy the record before the vector is overwritten, so `chosen` may point into it.
    // From here on masters_.front() is the chosen file.
    masters_ = {*chosen};
    clear_master_files();
    return Move::next();
  }

  void warn_of_built_files() const {
    // One file with records built is enough for a warning: counts of 0 and 250 give one, 0 and 0
    // do not. An empty list counts as all zero, so front() below is reached only when there is an
    // element.
    if (std::ranges::all_of(masters_, [](auto& file) { return file.records_built == 0; })) return;
    if (single_file_) {
      warn_of_initializing_one(id_, masters_.front().file);
    } else {
      warn_of_initializing_all(id_);
    }
  }

  /// Nothing is listed as complete before every file is in place.
  void run_initialization() const {
    const InitializeOptions options{.keeps_header_fields = single_file_,
                                    .on_start = InitializedList::show_current};
    // Constructing the list clears the work area and prints the heading, so it has to come before
    // the run, during which on_start writes the line below that heading.
    InitializedList list;
    std::vector<int> files;
    for (const FileRecord& master : masters_) files.push_back(master.file);
    const InitializeOutcome outcome = initialize_data_files(id_, files, options);
    if (!outcome.ok()) {
      // File 0 in a failed outcome stands for the file dictionary; another number names that data
      // file.
      const FileName name =
          outcome.file == 0 ? file_dictionary_file(id_) : data_file(id_, outcome.file);
      // Silent when the initializer has shown the cause.
      show_error(Result::bad_description, name.name);
      return;
    }
    for (const int file : files) list.add(data_file(id_, file));
    list.show_total(single_file_);
    wait_for_return_key();
  }

  bool single_file_ = false;
  CompanyId id_;  ///< Its application is offered again, for initializing file after file.
  std::string file_number_;
  std::vector<FileRecord> masters_;  ///< Once the selection is complete, those to initialize.
};

}  // namespace

void run_initialize_data_files() {
  constexpr int kSingleFile = 2;
  start_program({kProgram, "Initialize Data Files", "03.01"});
  const ReplacedMessage not_found(Result::not_found, Result::not_found_in_setup);
  // Declared in the loop header, so that one object, and with it the application in id_, lasts
  // over all the passes.
  for (InitializeDialogue dialogue;;) {
    paint_selection_header();
    const int choice = run_select_line({"Initialize", "Single File"}, SelectType::program_menu);
    dialogue.run(choice == kSingleFile);
  }
}

}  // namespace korvo
