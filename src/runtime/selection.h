// The application-and-company dialogue with which most utilities begin.
//
// Both entries go into file names, so one that holds a separator, a colon, a dot or a wildcard is
// always an invalid entry. The programs' own differences are the options.
#pragma once

#include "core/process/state.h"
#include "runtime/form.h"

namespace korvo {

inline constexpr int kApplicationRow = 2;
inline constexpr int kCompanyRow = 3;
inline constexpr int kCompanyNameRow = 4;
inline constexpr int kSelectionColumn = 17;

inline constexpr Field kApplicationField{
    .row = kApplicationRow, .col = kSelectionColumn, .length = 4, .upper_case = true};
inline constexpr Field kCompanyField{
    .row = kCompanyRow, .col = kSelectionColumn, .length = 2, .upper_case = true};

/// The application that stands for all of them, where company 00 stands for all companies.
inline constexpr std::string_view kAllApplications = "ALL";

inline bool selects_several(const CompanyId& selection) {
  return selection.application == kAllApplications || selection.is_master();
}

/// What a selection stands for, company by company. A part that it names is taken as it is, so a
/// company may be listed with an application that it does not have.
std::vector<CompanyId> list_selected_companies(const CompanyId& selection);

struct ApplicationOptions {
  Field field = kApplicationField;
  bool keeps_entry = false;      ///< The field starts with the selection's code, not empty.
  bool prefills_company = true;  ///< With this console's company of the application.
  size_t shortest = 1;
  std::function<void()> prepare = nullptr;
  std::function<Move()> accept = nullptr;  ///< Of a well-formed code, after the prefill.
  std::function<void()> on_back = nullptr;
  FieldStep::Forward forward = FieldStep::Forward::accepted;
};

enum class CompanyRule {
  letters_or_digits,  ///< Two of them, and not 00.
  not_master,         ///< Anything but blank and 00.
  two_characters,     ///< Also 00.
  not_blank,
};

struct CompanyOptions {
  Field field = kCompanyField;
  CompanyRule rule = CompanyRule::letters_or_digits;
  std::function<void()> prepare = nullptr;
  std::function<Move()> accept = nullptr;  ///< Of a company that keeps the rule.
  std::function<void()> on_back = nullptr;
  FieldStep::Forward forward = FieldStep::Forward::accepted;
};

Step application_step(CompanyId& selection, const HelpTopic& topic,
                      ApplicationOptions options = {});
Step company_step(CompanyId& selection, const HelpTopic& topic, CompanyOptions options = {});

bool is_valid_company(std::string_view company, CompanyRule rule = CompanyRule::letters_or_digits);

/// The labels of the application and the company.
void paint_selection_labels();

/// The standard screen, those labels, the company name's and a rule below them.
void paint_selection_header();

/// From DS.DAT, which must not be held. Shows its failure, `company_not_found` for a missing file.
Result show_company_name(const CompanyId& id, int row = kCompanyNameRow,
                         int col = kSelectionColumn);

void blank_field(const Field& field);
void blank_company_name();

}  // namespace korvo
