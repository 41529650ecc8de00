#pragma once

#include "core/records/record_file.h"

namespace korvo {

/// How the file answers an open; it is closed again at once. Only `not_found` proves it absent.
inline Result probe_record_file(const std::string& name, OpenMode mode = OpenMode::shared) {
  OpenFile file;
  return open_record_file(name, mode, file);
}

/// Whether another handle, of this process or another, holds the file for itself. A file that
/// cannot be opened for its permissions, or is not there, is not held.
inline bool is_held_elsewhere(const std::string& name) {
  return host::File().open(name, host::Sharing::shared) == host::kInUse;
}

}  // namespace korvo
