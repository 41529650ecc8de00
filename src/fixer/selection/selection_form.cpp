/*
 * Leads the user from application and company through the dictionary, authorization and file to
 * the shrink, diagnosis or repair that the mode calls for. The steps share one Selection, which
 * they fill in by reference, and each answers with a Move that says where the form goes next.
 * Typed codes outlast a return to an earlier step, while the flag for a new dictionary and the
 * chosen file are set afresh. The fixed labels are painted apart from the dialogue.
 */
#include "fixer/selection/selection_form.h"

#include "fixer/diagnose/diagnose_run.h"
#include "fixer/selection/dictionaries.h"
#include "fixer/selection/report_level.h"
#include "fixer/shrink/shrink_run.h"
#include "fixer/work_area.h"
#include "runtime/authorization.h"
#include "runtime/selection.h"
#include "terminal/entry/prompts.h"
#include "terminal/screen/frame.h"

namespace korvo::fixer {
namespace {

constexpr int kFileRow = 5;
constexpr int kRuleRow = 6;
constexpr int kExtendedModeColumn = 45;
constexpr int kSecondListColumn = 42;
constexpr Field kFileField{
    .row = kFileRow, .col = kSelectionColumn, .length = 2, .upper_case = true};

// The application field is left as it stands, because its code is kept and a blank entry takes it
// up again.
void blank_company_fields() {
  blank_field(kCompanyField);
  blank_company_name();
  blank_field(kFileField);
}

/// The field starts empty, and a blank entry stands for the one before. False when it is left.
bool ask_entry(Field field, std::string& value) {
  // `field` is a copy, so the setting lasts for this call only. Typing goes into `entry`, so that
  // leaving the field does not touch `value`: with 01 held, both a blank entry and leaving keep
  // 01.
  field.starts_empty = true;
  std::string entry;
  if (edit_field(field, entry) != FieldExit::accepted) return false;
  if (!is_blank(entry)) value = trim_right(entry);
  return true;
}

// Padding to the field's length wipes what was typed there before: "A" in the file field of two
// also covers a second digit.
void show_entry(const Field& field, std::string_view text) {
  print_at(field.row, field.col, Attr::high, "%-*s", field.length, text);
}

class SelectionForm {
 public:
  explicit SelectionForm(Selection& selection) : selection_(selection) {}

  void run() {
    selection_.company.number.clear();
    blank_company_fields();
    // The order matters: Place names the first three steps by their positions, and Move::to goes
    // by those. A step put in before them needs a new place there.
    run_form({[this] { return ask_application(); }, [this] { return ask_company(); },
              [this] { return open_dictionaries(); }, [this] { return authorize_and_list(); },
              [this] { return ask_file(); }, [this] { return work(); }});
  }

 private:
  /// The steps that are come back to, by their places in the form.
  enum Place { kApplication, kCompany, kDictionaries };

  static Move start_again() {
    blank_company_fields();
    return Move::to(kApplication);
  }

  Move ask_application() {
    if (!ask_entry(kApplicationField, code_)) return Move::back();
    // A code of the wrong length is asked for again without the rejection that an unknown code
    // gets.
    if (std::ssize(code_) != kApplicationField.length) return Move::again();
    const auto application = lookup_application_code(code_);
    if (!application) return reject();
    selection_.company.application = *application;
    show_entry(kApplicationField, code_);
    return Move::next();
  }

  Move ask_company() {
    std::string& number = selection_.company.number;
    if (!ask_entry(kCompanyField, number)) return start_again();
    // The master company is turned away here even where the general rule would let it pass.
    if (!is_valid_company(number, CompanyRule::two_characters) || number == kMasterCompany)
      return reject();
    show_entry(kCompanyField, number);
    return Move::next();
  }

  Move open_dictionaries() {
    // Cleared on each pass, because the user can come back with another company after a dictionary
    // was created for an earlier one.
    selection_.dictionary_is_new = false;
    const Result result = open_company_dictionary(selection_);
    if (result == Result::ok) return Move::next();
    // Creation is offered only in a repair, and only for a dictionary that is not found. Any other
    // failure returns to the company number, with the application still chosen.
    if (selection_.mode != Mode::repair || result != Result::not_found) return Move::to(kCompany);

    if (!offer_to_create_dictionaries(selection_.company.id())) return start_again();
    // Later steps go by this flag: the file list is left out, and all files are taken without a
    // question.
    selection_.dictionary_is_new = true;
    return open_company_dictionary(selection_) == Result::ok ? Move::next() : refuse();
  }

  static Move refuse() {
    blank_company_fields();
    // Gives the user time to read the message before the form is abandoned.
    wait_for_return_key();
    return Move::abandon();
  }

  Move authorize_and_list() const {
    const Result result =
        check_program_authorization(selection_.company.id(), SpecialFunction::system_manager,
                                    shared_opening_for(selection_.writes()));
    if (show_error(result) != Result::ok) return refuse();
    // The form can pass here more than once, so the lines may still hold an earlier list.
    clear_work_lines();
    if (!selection_.dictionary_is_new) list_files();
    return Move::next();
  }

  void list_files() const {
    constexpr int kRows = kLastWorkRow - kFirstListRow + 1;
    print_at(kHeadingRow, 0, Attr::high, "File(s) Within Application:");
    int count = 0;
    for (const FileDescription& file : selection_.dictionary.files) {
      if (file.number() == kWorkFolderFile) continue;
      // Fills the first column from top to bottom, then the second. Counting from 0, entry kRows
      // has a remainder of 0 and so starts the second column on the first list row.
      print_at(kFirstListRow + count % kRows, count < kRows ? 0 : kSecondListColumn,
               selection_.is_master(file) ? Attr::high : Attr::normal, "%02d - %-30s",
               file.number(), file.record.description);
      ++count;
    }
  }

  // A number that has a file must be that of a master. One without a file passes if a file other
  // than the work folder's lies above it: with files 1 and 5, 3 is accepted and 6 is not.
  bool can_be_chosen(int number) const {
    const FileDictionary& dictionary = selection_.dictionary;
    if (const FileDescription* file = dictionary.find(number)) return selection_.is_master(*file);
    return number >= 1 && std::ranges::any_of(dictionary.files, [&](const FileDescription& file) {
             return file.number() != kWorkFolderFile && file.number() > number;
           });
  }

  Move ask_file() {
    std::string entry = selection_.dictionary_is_new ? "A" : "";
    if (entry.empty() && !ask_entry(kFileField, entry)) {
      blank_field(kFileField);
      clear_work_lines();
      return Move::to(kCompany);
    }
    // No number stands for all files, so an earlier choice must be gone before "A" is taken.
    selection_.file.reset();
    if (!entry.starts_with('A')) {
      const int number = decimal_value(entry);
      if (!can_be_chosen(number)) return reject();
      selection_.file = number;
      // An entry of 5 is shown as 05, as in the list.
      entry = format_to_buffer("%02d", number);
    }
    show_entry(kFileField, entry);
    return Move::next();
  }

  Move work() {
    // A shrink goes back to the application code, so that another company can follow. The other
    // modes end the form once their work is done.
    if (selection_.mode == Mode::shrink) {
      shrink_data_files(selection_);
      return start_again();
    }
    const auto level =
        selection_.mode == Mode::repair ? ask_report_option() : ask_summary_or_detail();
    // Leaving the question clears the lines and goes back far enough for the dictionary to be
    // opened and the files to be listed again.
    if (!level) {
      clear_work_lines();
      return Move::to(kDictionaries);
    }
    selection_.level = *level;
    diagnose_or_repair_files(selection_);
    return Move::finish();
  }

  Selection& selection_;
  std::string code_;
};

}  // namespace

void show_fixer_screen(const Selection& selection) {
  paint_screen();
  print_at(kApplicationRow, 0, Attr::normal, "Application Code:    :");
  print_at(kCompanyRow, 0, Attr::normal, "Company Number  :  :");
  print_at(kCompanyNameRow, 0, Attr::normal, "Company Name    :%30s:", selection.company_name);
  print_at(kFileRow, 0, Attr::normal, "File Number     :  :(A=All)");
  print_at(kRuleRow, 0, Attr::normal, "%80r", '-');
  if (selection.extended)
    print_at(kFileRow, kExtendedModeColumn, Attr::normal, "Extended Reporting Mode.");
}

// The form lasts for this call only; what was chosen stays behind in `selection`.
void select_application_company_files(Selection& selection) { SelectionForm(selection).run(); }

}  // namespace korvo::fixer
