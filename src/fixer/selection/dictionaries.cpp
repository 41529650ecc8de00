/*
 * Opens the two dictionaries of the chosen company and, when the user agrees, makes missing ones
 * from templates. open_company_dictionary reads the company record first and the file dictionary
 * second, and stops at the first failure. offer_to_create_dictionaries runs a form of three steps
 * that share one TemplateCopy: the consent, the data folder and the program folder. The copying
 * starts after the form is completed, so leaving it early creates nothing.
 */
#include "fixer/selection/dictionaries.h"

#include "core/dictionary/company_dictionary.h"
#include "core/folders.h"
#include "core/records/probe.h"
#include "engines/template_copy.h"
#include "fixer/work_area.h"
#include "runtime/selection.h"
#include "terminal/entry/prompts.h"

namespace korvo::fixer {
namespace {

constexpr Field kCreateField{.row = kHeadingRow, .col = 58, .upper_case = true};
constexpr Field kDataFolderField{
    .row = 10, .col = 1, .length = kLongestFolder, .starts_empty = true};
constexpr Field kProgramFolderField{
    .row = 15, .col = 1, .length = kLongestFolder, .starts_empty = true};
constexpr int kFirstDataFile = 1;

void report_fixer_file_error(Result error, std::string_view name) {
  show_error(error, " - " + std::string(name));
}

// The text is placed around the field: the question goes on the row above it and the two lines of
// advice below, so a field needs one free row above and two beneath.
void paint_folder_question(const Field& field, std::string_view subject, std::string_view utility) {
  print_at(field.row - 1, 0, Attr::normal,
           "Please enter the drive specification for this company's %ss.", subject);
  print_at(field.row, 0, Attr::normal, ":%51s:", "");
  print_at(field.row + 1, 0, Attr::normal, "You may change the drive specification for each %s",
           subject);
  print_at(field.row + 2, 0, Attr::normal, "by Utility Menu selection No. %s.", utility);
}

void paint_creation_screen() {
  clear_work_lines();
  print_at(kHeadingRow, 0, Attr::normal,
           "Either the DS or FR File does not exist, Create as needed: :(Y/N)");
  paint_folder_question(kDataFolderField, "data file", "7 Specify Data Location");
  paint_folder_question(kProgramFolderField, "program", "9 Specify Program Location");
}

// Leaving the field, a blank answer and N all go back; Y goes on, and other answers are rejected.
Move ask_whether_to_create() {
  std::string answer;
  if (edit_field(kCreateField, answer) == FieldExit::back || is_blank(answer) || answer == "N")
    return Move::back();
  return answer == "Y" ? Move::next() : reject();
}

/// A blank entry is the default folder.
bool check_directory_entry(std::string_view text) {
  // An entry has to end in a colon or a slash of either kind: "C:" and "C:\DATA\" pass, "C:\DATA"
  // does not.
  return text.empty() || std::string_view(":\\/").find(text.back()) != std::string_view::npos;
}

// The form of the entry is checked first, then whether the folder is usable; the caller's
// `unusable` is the error shown for the second case.
Move ask_folder(const Field& field, Result unusable, std::string& folder, const Step& accept) {
  std::string entry;
  if (edit_field(field, entry) == FieldExit::back) {
    blank_field(field);
    return Move::back();
  }
  if (!check_directory_entry(trim_right(entry))) return reject(Result::bad_folder);
  const auto usable = usable_folder(trim_right(entry), kProgramProbeName);
  if (!usable) return reject(unusable);
  folder = *usable;
  // Called after the folder is stored, because find_first_data_file builds its path from
  // copy.data_folder.
  return accept();
}

/// Dictionaries are made only for a company whose data is there.
Move find_first_data_file(const TemplateCopy& copy) {
  const std::string path = data_file(copy.id, kFirstDataFile, copy.data_folder);
  OpenFile file;
  // Opening file 1 is the test that the data is there; an error other than a missing file rejects
  // the folder too, and is shown with the path.
  const Result result = open_record_file(path, OpenMode::exclusive, file);
  return result == Result::ok ? Move::next() : reject(result, path);
}

void create_company_dictionary(TemplateCopy& copy) {
  copy.on_create = [](const FileName& file) {
    print_at(clear_line(kMessageRow), 0, Attr::high, "Creating %s", file.name);
    show_console_output();
  };
  const TemplateCopyOutcome outcome = copy_dictionary_templates(copy);
  if (outcome.ok()) {
    clear_line(kMessageRow);
  } else if (!outcome.file.name.empty()) {
    // A failure is shown here when the outcome names a file; without a name nothing is reported.
    report_fixer_file_error(outcome.result, outcome.file.name);
  }
}

}  // namespace

Result open_company_dictionary(Selection& selection) {
  const CompanyId id = selection.company.id();
  CompanyRecord record;
  Result result = read_company_dictionary(id, kCompanyRecordNumber, bytes_of(record),
                                          shared_opening_for(selection.writes()));
  if (result != Result::ok) {
    const CompanyFailure failure = company_failure(id, result);
    // The failure shown may differ from the one returned: the caller gets the plain result of the
    // read, such as not_found, unless the company is out of reach.
    report_fixer_file_error(failure.result, failure.insert);
    // One that leads nowhere is not missing: none may be made in its place.
    return failure.result == Result::company_out_of_reach ? failure.result : result;
  }
  selection.company_name = record.name.view();
  print_at(kCompanyNameRow, kSelectionColumn, Attr::high, "%-30.30s", record.name);

  OpenFile file;
  const FileName dictionary = file_dictionary_file(id);
  result = open_file_dictionary(id, opening_for(selection.writes()), file, selection.dictionary);
  // Nor may FR.DAT be made anew where its link leads nowhere.
  if (const std::string link = result == Result::not_found ? link_to_nothing_of(dictionary) : "";
      !link.empty()) {
    report_fixer_file_error(Result::link_to_nothing, link);
    return Result::link_to_nothing;
  }
  report_fixer_file_error(result, dictionary.name);
  return result;
}

bool offer_to_create_dictionaries(const CompanyId& id) {
  TemplateCopy copy{id, TemplateCopy::Purpose::repair};
  // Both steps hold references to the local copy or to nothing, so they must not outlive this
  // call; run_form uses them while it is still running.
  const Step find_data = [&] { return find_first_data_file(copy); };
  const Step confirm = [] { return ask_are_you_sure() ? Move::next() : Move::abandon(); };

  paint_creation_screen();
  const FormEnd end = run_form({
      ask_whether_to_create,
      [&] {
        return ask_folder(kDataFolderField, Result::folder_not_writable, copy.data_folder,
                          find_data);
      },
      [&] {
        return ask_folder(kProgramFolderField, Result::invalid_entry, copy.program_folder, confirm);
      },
  });
  if (end == FormEnd::completed) create_company_dictionary(copy);
  clear_work_lines();
  // True means that the user completed the form, not that the files exist. The caller has to open
  // the dictionaries again to learn that.
  return end == FormEnd::completed;
}

}  // namespace korvo::fixer
