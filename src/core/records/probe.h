#pragma once

#include "core/records/record_file.h"

namespace korvo {

/// How the file answers an open; it is closed again at once. Only `not_found` proves it absent.
inline Result probe_record_file(const std::string& name, OpenMode mode = OpenMode::shared) {
  OpenFile file;
  return open_record_file(name, mode, file);
}

}  // namespace korvo
