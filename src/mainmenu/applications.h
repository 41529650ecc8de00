// The applications of the main menu, which of them are installed, and their companies.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/base/result.h"

namespace korvo {

enum class MenuPlace {
  left,
  payroll_stand_in,  ///< Takes Payroll's line when it is the only payroll installed.
  right,
  hidden,  ///< Can be chosen all the same.
};

struct ApplicationTableRow {
  int number = 0;
  std::string_view code;
  std::string_view short_code;
  std::string_view name;
  MenuPlace place = MenuPlace::left;
  bool installed = false;
  std::string company{};  ///< This console's.
};

inline constexpr int kPayrollNumber = 3;
inline constexpr int kUtilitiesNumber = 99;

class ApplicationMenu {
 public:
  /// Before anything is loaded: no companies, and only the system's own programs installed.
  ApplicationMenu();

  /// Shows nothing: the menu must come up whatever state the files are in.
  void load_application_table();

  /// For every application of the left column that has this company. Shows its failure.
  Result set_company_for_applications(std::string_view company);

  std::span<const ApplicationTableRow> rows() const { return rows_; }

  // Null when there is none.
  const ApplicationTableRow* find(int number) const;
  const ApplicationTableRow* find(std::string_view short_code) const;

  /// The application that a line of the menu stands for.
  const ApplicationTableRow& meant_by(const ApplicationTableRow& row) const;

 private:
  Result load_companies();
  void mark_installed_programs(std::string_view folder);

  std::vector<ApplicationTableRow> rows_;
};

}  // namespace korvo
