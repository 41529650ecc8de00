/*
 * Translates errors of the host system into the program's own results. The same error can mean
 * different things to different operations, so known_result first sorts by operation and then asks
 * the table for naming, transferring or locking. An error without an entry becomes `io_error`, and
 * map_dos_error also shows it.
 */
#include "core/records/host_errors.h"

#include <cerrno>
#include <optional>

#include "core/process/reporting.h"

namespace korvo {
namespace {

using std::errc;

// std::errc has no name for this error, so it is made from the errno value.
constexpr auto kQuotaExceeded = static_cast<errc>(EDQUOT);

bool is_out_of_room(errc error) {
  return error == errc::no_space_on_device || error == errc::file_too_large ||
         error == kQuotaExceeded;
}

std::optional<Result> naming_result(FileOperation operation, errc error) {
  switch (error) {
    case errc::no_such_file_or_directory:
    case errc::not_a_directory: return Result::not_found;
    case errc::file_exists: return Result::already_exists;
    case host::kInUse: return Result::file_in_use;
    case errc::read_only_file_system: return Result::read_only_disk;
    case errc::permission_denied:
    case errc::operation_not_permitted:
    case errc::is_a_directory:
    case errc::text_file_busy:
      // A refused removal is told as a file not found, any other refusal as a file in use.
      return operation == FileOperation::remove ? Result::not_found : Result::file_in_use;
    case errc::too_many_files_open:
    case errc::too_many_files_open_in_system: return Result::too_many_files;
    case host::kBadDrive:
    case errc::cross_device_link:
    case errc::filename_too_long: return Result::bad_path;
    case errc::too_many_symbolic_link_levels: return Result::link_loop;
    default: return std::nullopt;
  }
}

std::optional<Result> transfer_result(errc error) {
  switch (error) {
    case host::kEndOfFile: return Result::end_of_file;
    case host::kLocked:
    // During a transfer a denied permission means a locked region, unlike in naming_result, where
    // it concerns the file itself.
    case errc::permission_denied: return Result::record_locked;
    case errc::bad_file_descriptor: return Result::bad_handle;
    default: return std::nullopt;
  }
}

std::optional<Result> lock_result(errc error) {
  switch (error) {
    case errc::resource_deadlock_would_occur:
    // Counted as a refused lock rather than a failure, so RecordLock::acquire pauses and tries
    // again.
    case errc::no_lock_available: return Result::record_locked;
    case errc::function_not_supported: return Result::ok;  // No file sharing: nobody to keep out.
    default: return transfer_result(error);
  }
}

std::optional<Result> known_result(FileOperation operation, errc error) {
  // Tested ahead of the tables, so a full disk is told alike for all operations.
  if (is_out_of_room(error)) return Result::disk_full;
  switch (operation) {
    case FileOperation::create:
    case FileOperation::remove:
    case FileOperation::open: return naming_result(operation, error);
    case FileOperation::transfer: return transfer_result(error);
    case FileOperation::lock: return lock_result(error);
    // Files are closed by destructors, which cannot wait for a key.
    case FileOperation::close: return transfer_result(error).value_or(Result::io_error);
  }
  return std::nullopt;
}

}  // namespace

Result known_file_result(FileOperation operation, host::Status failure) {
  return known_result(operation, failure.error()).value_or(Result::io_error);
}

Result map_dos_error(FileOperation operation, host::Status failure) {
  // Errors of `close` never get past this line, because known_result always has a result for them.
  if (const auto result = known_result(operation, failure.error())) return *result;
  show_unknown_error(static_cast<int>(operation), failure.number());
  return Result::io_error;
}

}  // namespace korvo
