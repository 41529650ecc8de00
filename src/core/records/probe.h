#pragma once

#include "core/file_names.h"
#include "core/process/reporting.h"
#include "core/records/record_file.h"

namespace korvo {

/// How the file answers an open; it is closed again at once. Only `not_found` proves it absent.
inline Result probe_record_file(const std::string& name, OpenMode mode = OpenMode::shared) {
  OpenFile file;
  return open_record_file(name, mode, file);
}

/// For a message of a file that did not open: the link on its way that leads to nothing, and where
/// it leads, as "LINK -> WHERE"; empty where it is simply not there. A file behind such a link may
/// well exist, on a disk that is not mounted.
std::string link_to_nothing_of(const std::string& name);

/// What a message says of the file `name` that failed with `result`, which `shown` names where
/// there is no more to say. A file that is not found because a link on its way leads to nothing
/// is that link and where it leads, "LINK -> WHERE" (`link_to_nothing`). A file on a read-only
/// disk is named with where it lies, "FILE -> WHERE IT LIES" for a link, and the disk that holds
/// it, by where that is mounted, since that is the disk to mount for writing.
struct FileFailure {
  Result result;
  std::string insert;
};
FileFailure explain_file_failure(Result result, const std::string& name, std::string shown);

/// Shows the failure as `explain_file_failure` tells it, and returns the result shown.
Reported show_file_failure(Result result, const FileName& file);

/// Whether another handle, of this process or another, holds the file for itself. A file that
/// cannot be opened for its permissions, or is not there, is not held.
inline bool is_held_elsewhere(const std::string& name) {
  return host::File().open(name, host::Sharing::shared) == host::kInUse;
}

}  // namespace korvo
