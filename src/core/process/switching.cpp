/*
 * Chooses the program that runs next and the folder in its run name, then leaves the current one.
 * The folder is found through the console's company, that company's dictionary and the path table.
 * A program that is not installed gives way to its application's menu, which is program 0, and
 * that in turn to the main menu. The `goto_` functions throw instead of returning, and the code
 * behind their calls relies on it.
 */
#include "core/process/switching.h"

#include <optional>
#include <string>

#include "core/base/format.h"
#include "core/dictionary/current_company.h"
#include "core/dictionary/path_table.h"
#include "core/file_names.h"
#include "core/process/leaving.h"
#include "core/process/reporting.h"
#include "core/records/record_file.h"

namespace korvo {
namespace {

constexpr char kProductLetter = 'K';
constexpr std::string_view kModulesWithoutCompanies = "FX IM RG MM";

std::string exempt_modules = "FX IM RG MM CV FM SB";

// With either list as first set, KVGL gives true because GL is not in it, and KVFX gives false.
// UTIL gives false for its first letter. A product name that is not four characters long has no
// module and gives true.
bool is_product_outside(std::string_view application, std::string_view modules) {
  if (!application.starts_with(kProductLetter)) return false;
  const std::string_view module = application.size() == 4 ? application.substr(2) : "";
  return trim(module).size() < 2 || modules.find(module) == std::string_view::npos;
}

/// The folder of a program for this console's company, or nothing when it is not installed.
std::optional<std::string> lookup_program_location(std::string_view application, int program) {
  CompanyId id{.application = std::string(application)};
  // An empty folder leaves the run name without a prefix; only `std::nullopt` means that the
  // program is not installed.
  if (load_console_company(application, id.company) != Result::ok) return "";

  const FileName name = company_dictionary_file(id);
  OpenFile dictionary;
  if (auto result = open_record_file(name, OpenMode::shared, dictionary); result != Result::ok) {
    show_error(Location::program_location, result, name.name);
    // The menu's own lookup comes through here with program 0. If the dictionary fails to open
    // again, it gets the empty folder, which ends the recursion.
    if (program != 0) goto_application_menu(application, program);
    return "";
  }
  ProgramLocationRecord locations;
  if (auto result = read_record(locations, kProgramLocationRecordNumber, dictionary);
      result != Result::ok) {
    show_error(Location::program_location, result, name.name);
    return "";
  }

  const PathCode code = locations.folders[program];
  if (code == 0) return std::nullopt;
  std::string folder;
  // A code that the path table does not know still counts as installed.
  if (read_path_table_entry(code, folder) == kNoSuchPath) return program_folder();
  return folder;
}

std::optional<std::string> folder_of(std::string_view application, int program) {
  if (!is_product_outside(application, exempt_modules)) return "";
  return lookup_program_location(application, program);
}

}  // namespace

bool has_companies(std::string_view application) {
  return is_product_outside(application, kModulesWithoutCompanies);
}

void set_exempt_modules(std::string_view modules) { exempt_modules = modules; }

void goto_program(std::string_view text) {
  const std::string name = upper_case_string(text);
  // P12 is program 12 of the current application, and PUTIL03 is program 3 of UTIL. Names of other
  // lengths, the empty one included, lead to the main menu.
  if (name == "MAINMENU" || (name.size() != 3 && name.size() != 7)) goto_main_menu();

  const std::string application = name.size() == 3 ? identity().application : name.substr(1, 4);
  // A negative number becomes 0, the application's menu.
  const int program = std::max(decimal_value(name.substr(name.size() - 2)), 0);
  const auto folder = folder_of(application, program);
  if (!folder) goto_application_menu(application, program);
  set_next_program(*folder, application, program);
}

void goto_application_menu(std::string_view application, int program) {
  // Program 0 is the menu itself, so a menu that is not installed must not be sent back to itself.
  if (program == 0 || application == kMainProgram) goto_main_menu();
  const auto folder = folder_of(application, 0);
  if (!folder) goto_main_menu();
  set_next_program(*folder, application, 0);
}

void goto_main_menu() {
  common().program_name_buffer = kMainMenuName;
  leave_program();
}

void restart_program() {
  // Going by name looks up the folder afresh.
  goto_program(format_to_buffer("P%s%02d", identity().application, common().program_number));
}

}  // namespace korvo
