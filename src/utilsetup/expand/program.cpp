#include "utilsetup/expand/program.h"

#include <tuple>

#include "core/dictionary/current_company.h"
#include "runtime/authorization.h"
#include "runtime/selection.h"
#include "runtime/start.h"
#include "terminal/entry/select_line.h"
#include "utilsetup/convert/dialogue.h"
#include "utilsetup/expand/expansion.h"
#include "utilsetup/expand/file_lists.h"

namespace korvo {
namespace {

Move accept_company(const CompanyId& id, FileDictionary& dictionary) {
  if (show_company_name(id) != Result::ok) return Move::again();
  const FileName name = file_dictionary_file(id);
  OpenFile file;
  if (auto result = open_record_file(name, OpenMode::exclusive, file); result != Result::ok)
    return reject(result, name.name);
  if (!authorize_system_manager(id)) return Move::abandon();
  std::ignore = set_current_company(id);  // It shows its failure, and Expand does not depend on it.
  const Result result = show_error(read_file_dictionary(file, dictionary), name.name);
  return result == Result::ok ? Move::next() : Move::back();
}

bool confirm_expansion(const CompanyId& id) {
  constexpr int kRow = 8;
  constexpr int kIndent = 5;
  print_at(kRow, 0, Attr::high, "Warning:");
  print_at(kRow + 1, kIndent, Attr::high, "This procedure will expand all files specified for");
  print_at(kRow + 2, kIndent, Attr::high, "company %s in application %s.", id.company,
           id.application);
  print_at(kRow + 4, kIndent, Attr::high, "Please have files BACKED UP before proceeding.");
  if (ask_are_you_sure()) return true;
  show_notice("File(s) Not Expanded\a");
  wait_for_return_key();
  return false;
}

void expand_wanted_files(const CompanyId& id, const FileDictionary& dictionary) {
  begin_file_list("File(s) Being Expanded:");
  const auto show_start = [](const FileName& name) { show_current_file(name.path()); };
  int expanded = 0;
  for (const FileDescription& file : dictionary.files) {
    if (!wants_expansion(file)) continue;
    if (expand_data_file(id, file.number(), show_start) != Result::ok) return;
    list_finished_file(expanded++, data_file(id, file.number()).name, " Complete.");
  }
  print_at(kListHeadingRow, kListTotalColumn, Attr::high, "( %d ) File(s) Expanded\a", expanded);
  clear_line(kCurrentFileRow);
  wait_for_return_key();
}

void expand_company_files() {
  CompanyId id;
  FileDictionary dictionary;
  const FormEnd end = run_form({
      application_step(id, help(kExpandConvertProgram, 1)),
      company_step(id, help(kExpandConvertProgram, 2),
                   {.accept = [&] { return accept_company(id, dictionary); }}),
  });
  if (end != FormEnd::completed || !confirm_expansion(id)) return;
  if (check_company_data_files(id, dictionary) == Result::ok) expand_wanted_files(id, dictionary);
}

}  // namespace

void run_expand_convert_files() {
  constexpr int kExpand = 1;
  common().company_record.name = kMakerName;
  start_program({kExpandConvertProgram, "Expand/Convert Files", "03.05"});
  for (;;) {
    paint_selection_header();
    if (run_select_line({"Expand", "Convert Files"}, SelectType::program_menu) == kExpand) {
      expand_company_files();
    } else {
      convert_company_files();
    }
  }
}

}  // namespace korvo
