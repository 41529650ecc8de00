#pragma once

#include <string>

#include "core/base/result.h"
#include "core/process/state.h"

namespace korvo {

/// The folder of the job file and the scratch files: the company's work folder, or the current one
/// for company 00 and for a company without FR.DAT. The hand-off and the sort program both ask
/// here, so they cannot disagree.
///
/// Waits while FR.DAT or the path table is held, so the caller must hold neither. Shows its
/// failure, with `insert_prefix` before the file's name.
Result find_sort_folder(const CompanyId& id, std::string& folder,
                        std::string_view insert_prefix = {});

}  // namespace korvo
