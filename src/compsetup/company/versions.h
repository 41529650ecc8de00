// The panel "Data File Versions".
#pragma once

#include "core/process/state.h"

namespace korvo {

enum class VersionPanel { application, with_company };

void show_data_file_versions(const CompanyId& id, VersionPanel panel);

}  // namespace korvo
