// The list from which one master is chosen.
#pragma once

#include <set>

#include "core/process/state.h"

namespace korvo {

/// Lists the masters that have key files, each above its keys, and returns their numbers.
std::set<int> show_master_file_list(const CompanyId& id);

void clear_list_area();

}  // namespace korvo
