/*
 * Supplies what both code editors share: the steps that choose an application and a company, and
 * the entry of a single code. Accepting a company checks the user's authorization first, then
 * loads the codes. The caller's `on_loaded` draws only when both have succeeded; otherwise the
 * company is asked for again.
 */
#include "filemaint/access_codes/code_editors.h"

#include <limits>
#include <tuple>

#include "core/dictionary/current_company.h"
#include "core/file_names.h"
#include "core/process/reporting.h"
#include "runtime/authorization.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr HelpTopic kApplicationHelp = help(kAccessCodesProgram, 1);
constexpr HelpTopic kCompanyHelp = help(kAccessCodesProgram, 2);

/// Every answer of the check but `ok` names the dictionary, a refusal too.
bool open_company(const CompanyId& id, CompanyCodes& codes) {
  if (const Result result = check_program_authorization(id, SpecialFunction::system_manager);
      result != Result::ok) {
    show_error(result, company_dictionary_file(id).name);
    return false;
  }
  // The load shows its own failure, so only the refusal above needs a message here.
  if (codes.load_auth_code_record(id) != Result::ok) return false;
  std::ignore = set_current_company(id);  // A failure is shown, and does not concern the codes.
  print_at(kCompanyNameRow, kSelectionColumn, Attr::high, "%-30.30s", codes.company_name());
  return true;
}

/// Letters must not pass for 0, which would take the protection away.
bool is_code(std::string_view text) {
  // The digits are tested first, so only digits reach the range check. Five positions admit up to
  // 99999, but the code is stored in 16 bits: 32767 passes and 32768 is refused. An empty text
  // passes too.
  return std::ranges::all_of(text, is_digit) &&
         decimal_value(text) <= std::numeric_limits<int16_t>::max();
}

}  // namespace

std::vector<Step> company_code_steps(CompanyId& id, CompanyCodes& codes,
                                     std::function<void()> on_loaded) {
  // Holds `id` and `codes` by reference, so both must outlive the returned steps.
  const auto accept = [&id, &codes, on_loaded = std::move(on_loaded)] {
    if (!open_company(id, codes)) return Move::again();
    on_loaded();
    return Move::next();
  };
  return {application_step(id, kApplicationHelp),
          company_step(id, kCompanyHelp,
                       {.rule = CompanyRule::not_master,
                        .prepare = blank_company_name,
                        .accept = accept,
                        .on_back = [] { blank_field(kCompanyField); }})};
}

void show_code(int row, int col, int code) { print_at(row, col, Attr::high, "%5d", code); }

bool enter_auth_code(int row, int col, BigEndian<int16_t>& code, int topic) {
  const Field field{.row = row, .col = col, .length = kCodeWidth};
  // A refused entry runs the loop's `show_error`, and the text is then rebuilt from `code`: with
  // 12 stored, typing 40000 gives the error and offers 12 again. A blank entry keeps the old code,
  // so removing one takes an explicit 0.
  for (;; show_error(Result::invalid_entry)) {
    std::string text = format_to_buffer("%d", code);
    const bool accepted =
        ask_field(field, text, help(kAccessCodesProgram, topic)) != FieldExit::back;
    if (accepted && !is_code(trim(text))) continue;
    if (accepted && !is_blank(text)) code = static_cast<int16_t>(decimal_value(text));
    show_code(row, col, code);
    return accepted;
  }
}

}  // namespace korvo
