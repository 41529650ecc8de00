#pragma once

namespace korvo {

/// The Convert Files option, from its first field to its result.
void convert_company_files();

}  // namespace korvo
