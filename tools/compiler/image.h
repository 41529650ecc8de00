// Putting a file's bytes together.
#pragma once

#include <string>

#include "core/base/bytes.h"

namespace korvo {

/// What a file says of itself when its source has no `version` statement.
inline constexpr std::string_view kDefaultVersion = "03.01";

template <StoredLayout Record>
void append_record(std::string& image, const Record& record) {
  image += as_text(bytes_of(record));
}

}  // namespace korvo
