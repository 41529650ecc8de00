#include "runtime/selection.h"

#include "core/dictionary/company_dictionary.h"
#include "core/dictionary/current_company.h"
#include "core/folders.h"
#include "terminal/screen/frame.h"

namespace korvo {

std::vector<CompanyId> list_selected_companies(const CompanyId& selection) {
  std::vector<CompanyId> selected;
  const bool all_applications = selection.application == kAllApplications;
  for (const std::string& company :
       selection.is_master() ? list_companies() : std::vector{selection.company}) {
    for (const std::string& application :
         all_applications ? list_company_applications(company) : std::vector{selection.application})
      selected.push_back({application, company});
  }
  return selected;
}

Step application_step(CompanyId& selection, const HelpTopic& topic, ApplicationOptions options) {
  const auto prepare = [&selection, options] {
    if (!options.keeps_entry) selection.application.clear();
    if (options.prepare) options.prepare();
  };
  const auto accept = [&selection, options] {
    std::string& code = selection.application;
    code.resize(trim_right(code).size());
    if (code.size() < options.shortest || !is_name_part(code)) return reject();
    if (options.prefills_company) selection.company = console_company(code);
    return options.accept ? options.accept() : Move::next();
  };
  return field_step(selection.application, {options.field, topic, prepare, accept,
                                            std::move(options.on_back), options.forward});
}

Step company_step(CompanyId& selection, const HelpTopic& topic, CompanyOptions options) {
  const auto accept = [&selection, options] {
    if (!is_valid_company(selection.company, options.rule)) return reject();
    return options.accept ? options.accept() : Move::next();
  };
  return field_step(selection.company, {options.field, topic, std::move(options.prepare), accept,
                                        std::move(options.on_back), options.forward});
}

bool is_valid_company(std::string_view company, CompanyRule rule) {
  if (is_blank(company) || !is_name_part(company)) return false;
  switch (rule) {
    case CompanyRule::letters_or_digits:
      return company.size() == 2 && std::ranges::all_of(company, is_letter_or_digit) &&
             company != kMasterCompany;
    case CompanyRule::not_master: return company != kMasterCompany;
    case CompanyRule::two_characters: return company.size() == 2;
    case CompanyRule::not_blank: return true;
  }
  return false;
}

void paint_selection_labels() {
  print_at(kApplicationRow, 0, Attr::normal, "Application Code%c", vertical_line());
  print_at(kCompanyRow, 0, Attr::normal, "Company Number  %c", vertical_line());
}

void paint_selection_header() {
  paint_screen();
  paint_selection_labels();
  print_at(kCompanyNameRow, 0, Attr::normal, "Company Name    %c", vertical_line());
  draw_rule(kCompanyNameRow + 1);
}

Result show_company_name(const CompanyId& id, int row, int col) {
  CompanyRecord record;
  const Result result = read_company_dictionary(id, kCompanyRecordNumber, bytes_of(record));
  if (result == Result::ok) print_at(row, col, Attr::high, "%-30.30s", record.name);
  const CompanyFailure failure = company_failure(id, result);
  return show_error(failure.result, failure.insert);
}

void blank_field(const Field& field) { blank_at(field.row, field.col, field.length); }

void blank_company_name() {
  blank_at(kCompanyNameRow, kSelectionColumn, decltype(CompanyRecord::name)::kCapacity);
}

}  // namespace korvo
