#pragma once

#include "core/base/result.h"
#include "platform/status.h"

namespace korvo {

/// The numbers are shown as the "Function Code" of an unknown error.
enum class FileOperation {
  create = 0,
  remove = 1,
  open = 2,
  close = 3,
  transfer = 4,
  lock = 6,
};

/// The result that stands for a host error. One that none stands for is shown, and is `io_error`.
Result map_dos_error(FileOperation operation, host::Status failure);

/// The same, where a host error that no result stands for is `io_error` and nothing is shown.
Result known_file_result(FileOperation operation, host::Status failure);

inline Result result_of(FileOperation operation, host::Status status) {
  return status.ok() ? Result::ok : map_dos_error(operation, status);
}

}  // namespace korvo
