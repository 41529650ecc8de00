// UTPATHTB.DAT, which turns the one-byte path codes of the dictionaries into folders. Codes are
// never changed or reused.
#pragma once

#include <string>

#include "core/base/result.h"
#include "core/layouts/dictionary.h"

namespace korvo {

/// Code 0, or one that has not been given out. Unlike the table's other failures it is not shown.
inline constexpr Result kNoSuchPath = Result::bad_description;

Result read_path_table_entry(PathCode code, std::string& folder);

/// The folder's code, new if need be. 0 after a failure, which has been shown.
PathCode get_path_code(std::string_view folder);

}  // namespace korvo
