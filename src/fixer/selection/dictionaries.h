// Reading the chosen company's dictionaries, and making those that are missing.
#pragma once

#include "fixer/selection/selection.h"

namespace korvo::fixer {

/// Fills in the company's name, which it shows, and its FR.DAT. Shows its failure, which is
/// `not_found` when either dictionary is missing, and `company_out_of_reach` when DS.DAT leads
/// nowhere.
Result open_company_dictionary(Selection& selection);

/// False when the user declines. A failure to create them is shown, and leaves them missing.
bool offer_to_create_dictionaries(const CompanyId& id);

}  // namespace korvo::fixer
