#include "runtime/authorization.h"

#include "core/dictionary/company_dictionary.h"
#include "core/file_names.h"
#include "core/process/reporting.h"
#include "core/process/switching.h"
#include "terminal/entry/keys.h"
#include "terminal/messages/help.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kLongestEntry = 5;

struct SpecialFunctionRow {
  std::string_view name;
  bool is_announced = true;
};

constexpr SpecialFunctionRow kSpecialFunctions[] = {
    {"Clear"},
    {"Purge"},
    {"Delete"},
    {"Reprint"},
    {"System Manager", false},
    {"Add"},
    {"Change/Edit"},
    {"Price Change", false},
};

/// Every character shows as an X, one column beyond the place where it is read.
std::string read_hidden_entry(int col) {
  std::string entry;
  for (;;) {
    const int typed = static_cast<int>(entry.size());
    const KeyCode key = read_key_at(kPromptRow, col + typed);
    if (key == KeyCode::enter) return entry;
    if (key == KeyCode::f1 && typed == 0) {
      show_help(shared_help('Z'));
    } else if (key == KeyCode::backspace) {
      if (typed > 0) entry.pop_back();
      blank_at(kPromptRow, col + typed, 1);
    } else if (typed == kLongestEntry) {
      ring_bell();
    } else {
      entry += character_of(key);
      print_at(kPromptRow, col + typed + 1, Attr::high, "X");
    }
  }
}

bool ask_for_code(const CompanyId& id, std::string_view subject, int code) {
  const std::string prompt = format_to_buffer(
      "Enter %4s Company %2s's Authorization For %s:", id.application, id.company, subject);
  print_text_at(clear_line(kPromptRow), 0, Attr::high, prompt);
  const std::string entry = read_hidden_entry(static_cast<int>(prompt.size()));
  clear_line(kPromptRow);
  common().message_shown = false;  // This was an entry: its refusal must be shown.
  return decimal_value(entry) == code;
}

}  // namespace

Result check_program_authorization(const CompanyId& id, int index, OpenMode mode) {
  if (!has_companies(id.application)) return Result::ok;
  AuthorizationCodeRecord record;
  if (index < 0 || index >= std::ssize(record.codes)) return Result::access_refused;
  if (auto result = read_company_dictionary(id, kAuthorizationRecordNumber, bytes_of(record), mode);
      result != Result::ok) {
    return as_company_result(result);
  }
  const int code = record.codes[index];
  if (code == 0) return Result::ok;

  if (index < kProgramCount) {
    const std::string program = format_to_buffer("Program %4s%02d", id.application, index);
    return ask_for_code(id, program, code) ? Result::ok : Result::access_refused;
  }
  const SpecialFunctionRow& function = kSpecialFunctions[index - kProgramCount];
  if (!ask_for_code(id, function.name, code)) return Result::access_refused;
  if (function.is_announced) print_at(kPromptRow, 0, Attr::high, "%s Selected.", function.name);
  return Result::ok;
}

bool authorize(const CompanyId& id, int index) {
  const Result result = check_program_authorization(id, index);
  if (result == Result::ok || result == Result::company_not_found) return true;
  show_error(result, result == Result::access_refused ? "" : company_dictionary_file(id).name);
  return false;
}

}  // namespace korvo
