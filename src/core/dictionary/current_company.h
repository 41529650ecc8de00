// UTAPPLTB.DAT: for each application, the company that each console works with.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/process/state.h"

namespace korvo {

/// Shows its failure: `not_installed` when the application is not listed.
Result load_console_company(std::string_view application, std::string& company);

/// The same as a default for a field: empty, and silent, when there is none.
std::string console_company(std::string_view application);

/// Every record of the table; `not_found` when there is no table. Shows nothing.
Result read_application_table(std::vector<ApplicationRecord>& records);

/// Makes `id` this console's company. An application that is not listed yet gets the company on
/// every console; a blank one stands for all that are listed. Shows its failure.
Result set_current_company(const CompanyId& id);

/// The same for several applications, under one hold of the table.
Result set_current_company(std::span<const std::string> applications, std::string_view company);

/// Lists a newly installed application, with `id.company` on every console. One that is listed
/// already keeps its companies. Shows its failure.
Result register_application(const CompanyId& id);

}  // namespace korvo
