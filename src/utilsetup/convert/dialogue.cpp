/*
 * Runs the Convert Files option: a form asks for an application and a company, and its last step
 * starts either one conversion or a run over several. A single company is checked, explained and
 * confirmed on the screen, and its files are listed as they are finished. A run over several is
 * confirmed once and then collects its results in two columns, one of converted files and one of
 * files not found. In both, the dictionaries are read and compared before the conversion is
 * called, which opens them again for itself.
 */
#include "utilsetup/convert/dialogue.h"

#include "core/records/recovery.h"
#include "runtime/authorization.h"
#include "runtime/selection.h"
#include "utilsetup/convert/comparison.h"
#include "utilsetup/convert/conversion.h"
#include "utilsetup/expand/data_files.h"
#include "utilsetup/expand/file_lists.h"

namespace korvo {
namespace {

constexpr int kNoticeRow = 8;
constexpr int kNoticeIndent = 10;

/// It is not held while the user reads and answers; the conversion reads it again.
Result look_at_dictionary(const CompanyId& id, FileDictionary& dictionary) {
  OpenFile file;
  return open_file_dictionary(id, OpenMode::exclusive, file, dictionary);
}

bool confirm_conversion(const CompanyId& id) {
  // Clears the four rows that the warning fills, 8 to 11.
  clear_lines(kNoticeRow, kNoticeRow + 3);
  print_at(kNoticeRow, 0, Attr::high, "Warning:");
  print_at(kNoticeRow + 1, 0, Attr::normal, "The files for this company do need to be converted.");
  print_at(kNoticeRow + 2, 0, Attr::normal, "Please have ALL files including %s and %s",
           file_dictionary_file(id).name, company_dictionary_file(id).name);
  print_at(kNoticeRow + 3, 0, Attr::high, "BACKED UP");
  print_at(kNoticeRow + 3, kNoticeIndent, Attr::normal, "before proceeding.");
  return ask_are_you_sure();
}

void show_converted_files(const CompanyId& id, const ConvertedFiles& converted) {
  // Serves as the row index of the list and, after the loop, as the number of files in it.
  int listed = 0;
  for (const int file : converted.files)
    list_finished_file(listed++, data_file(id, file).name, " Done.");
  clear_lines(kListHeadingRow, kCurrentFileRow);
  print_at(kListHeadingRow, kListTotalColumn, Attr::high, "( %d ) File(s) are Converted\a", listed);
  if (converted.with_damaged_keys > 0) {
    print_at(kCurrentFileRow, kListTotalColumn, Attr::high, "( %d ) Key File(s) were converted.",
             converted.with_damaged_keys);
    show_error(Result::key_part_damaged);
  }
  wait_for_return_key();  // Also after the message, whose window has covered the list.
}

void convert_in_view(const CompanyId& id) {
  begin_file_list("File(s) being Converted:");
  // The conversion calls these before it works on a file, so the name stands on the screen while
  // the file is being written.
  const ConversionProgress progress{
      .converting =
          [](const FileName& file) {
            print_at(clear_line(kCurrentFileRow), 0, Attr::high, "%s.", file.name);
            show_console_output();
          },
      .emptying = [](const FileName& file) { show_current_file(file.path()); },
  };
  // An empty result needs no message here, because the conversion has shown its failure already.
  if (const auto converted = convert_company_data_files(id, progress))
    show_converted_files(id, *converted);
}

// The returned move tells the form how to go on: `again` when the company's name cannot be shown,
// `back` when the template cannot be read, `abandon` when authorization or the check of the data
// files fails. An answer of no to the warning ends with `finish`, as a conversion does.
Move run_single(const CompanyId& id) {
  if (show_company_name(id) != Result::ok) return Move::again();
  FileDictionary master;
  FileDictionary company;
  if (show_error(look_at_dictionary(id.master(), master), file_dictionary_file(id.master()).name) !=
      Result::ok) {
    return Move::back();
  }
  // The template was read first, so a failure here concerns the company's own dictionary, and
  // `reject` names that one.
  if (auto result = look_at_dictionary(id, company); result != Result::ok)
    return reject(result, file_dictionary_file(id).name);
  if (!authorize_system_manager(id) || check_company_data_files(id, company) != Result::ok)
    return Move::abandon();

  // Comes after the check of the data files, so that "do not need to be converted" is said of a
  // company whose files passed it.
  if (!needs_conversion(id.application, company, master)) {
    print_at(kNoticeRow, 0, Attr::high, "Files for this company do not");
    print_at(kNoticeRow + 1, kNoticeIndent, Attr::high, "need to be converted.");
    wait_for_return_key();
  } else if (confirm_conversion(id)) {
    convert_in_view(id);
  }
  return Move::finish();
}

// One object serves the whole run, so that the columns fill up across the companies. A company
// that fails is left, and the run goes on with the next.
class AllRun {
 public:
  void convert(const CompanyId& id) {
    dismiss_message();  // The failure of one company must not silence that of the next.
    FileDictionary master;
    FileDictionary company;
    // A missing template is listed, whereas a missing company dictionary is passed over below: a
    // selection of several may well include companies without the application.
    if (look_at_dictionary(id.master(), master) != Result::ok)
      return list_missing(file_dictionary_file(id.master()));
    const Result result = look_at_dictionary(id, company);
    if (result == Result::not_found) return;  // The company lacks this application.
    if (result != Result::ok) return list_missing(file_dictionary_file(id));

    // Handed to the check in place of its usual reporting, so that missing files go to the column
    // on the right.
    const auto missing = [this](const FileName& file) { list_missing(file); };
    if (check_company_data_files(id, company, missing) != Result::ok) return;
    // The order matters: authorization is asked for only where there is something to convert. The
    // single run asks before it compares.
    if (!needs_conversion(id.application, company, master) || !authorize_system_manager(id)) return;
    // Called without progress events, whose defaults do nothing.
    const auto converted = convert_company_data_files(id);
    if (!converted) return;
    for (const int file : converted->files)
      done_.list_file_in_column(data_file(id, file).name, Attr::normal);
    // FR.DAT is not among the converted file numbers, though it is replaced with them, so it gets
    // its own entry. Two converted files thus give three lines.
    done_.list_file_in_column(file_dictionary_file(id).name, Attr::normal);
  }

 private:
  void list_missing(const FileName& file) { missing_.list_file_in_column(file.name, Attr::high); }

  FileColumns done_{0, 2, "Done:"};
  FileColumns missing_{32, 3, "Files Not Found:"};
};

// The one confirmation covers every company in the selection, and no company is asked about again.
Move run_all(const CompanyId& selection) {
  show_error(Result::converting_all);
  if (!ask_are_you_sure()) return Move::again();
  const std::vector<CompanyId> selected = list_selected_companies(selection);
  if (selected.empty()) {
    show_error(Result::invalid_entry);
    return Move::back();
  }
  AllRun run;
  for (const CompanyId& id : selected) run.convert(id);
  // A failure of the last company would otherwise silence the message about the keys.
  dismiss_message();
  show_error(Result::key_part_damaged);
  wait_for_return_key();
  return Move::finish();
}

}  // namespace

// The form's steps share `id`, which `run` captures by reference, so it sees what the user has
// entered by the time the company is accepted.
void convert_company_files() {
  print_at(kApplicationRow, kSelectionColumn + 6, Attr::normal,
           "('ALL' = All Modules for below Company)");
  print_at(kCompanyRow, kSelectionColumn + 4, Attr::normal, "('00' = All Companies)");
  CompanyId id{std::string(kAllApplications), std::string(kMasterCompany)};
  const auto run = [&] {
    if (selects_several(id)) return run_all(id);
    // A convert of this company that was cut short is taken up again: it reads the files as they
    // are, and its commit puts back every file that the change named.
    const ReplacingStrandedCommits taking_up(id.application + id.company);
    // The guard above must stay a named local, as it has to last until this call has returned.
    return run_single(id);
  };
  run_form({
      application_step(id, help(kExpandConvertProgram, 1),
                       {.keeps_entry = true, .prefills_company = false}),
      company_step(id, help(kExpandConvertProgram, 2),
                   {.rule = CompanyRule::two_characters, .accept = run}),
  });
}

}  // namespace korvo
