// UPDATEPL.DAT, which names the layout file whose counts await Linking.
#pragma once

#include <optional>

#include "core/base/result.h"
#include "core/process/state.h"

namespace korvo {

/// Shows its failure.
Result write_update_marker(const CompanyId& id);

void delete_update_marker();

/// Deletes the marker. Nothing unless it held a plain application code and company.
std::optional<CompanyId> take_update_marker();

}  // namespace korvo
