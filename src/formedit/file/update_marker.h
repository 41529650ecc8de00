// UPDATEPL.DAT, which names the layout file whose counts await Linking.
#pragma once

#include <optional>

#include "core/base/result.h"
#include "core/process/state.h"

namespace korvo {

/// Shows its failure.
Result write_update_marker(const CompanyId& id);

/// The company whose Linking is owed. A marker that does not hold a plain application code and
/// company names nothing, and is deleted.
std::optional<CompanyId> read_update_marker();

/// Deletes the marker when it still names `id`: a marker that another update has written since
/// stays for its own Linking.
void delete_update_marker(const CompanyId& id);

}  // namespace korvo
