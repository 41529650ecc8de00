// The work file that each console has in its company's work folder.
#pragma once

#include <string>

#include "core/base/result.h"

namespace korvo {

// For the running program's application and company. Both show their failure.
Result build_work_file_path(std::string& path);
Result delete_work_file();

}  // namespace korvo
