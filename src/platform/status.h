#pragma once

#include <string>
#include <system_error>

namespace korvo::host {

/// The outcome of a host service: nothing, or the host's reason for refusing.
class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  constexpr Status(std::errc error) : error_(error) {}

  /// The failure of the system call just made.
  static Status last() { return static_cast<std::errc>(errno); }

  constexpr bool ok() const { return error_ == std::errc{}; }
  constexpr std::errc error() const { return error_; }
  constexpr int number() const { return static_cast<int>(error_); }
  constexpr bool operator==(const Status&) const = default;

  /// The host's reason, as a sentence for the user; empty where there is none.
  std::string reason() const {
    return ok() ? std::string() : std::make_error_code(error_).message();
  }

 private:
  std::errc error_{};
};

// Refusals that the host layer makes itself.
inline constexpr std::errc kInUse = std::errc::device_or_resource_busy;
inline constexpr std::errc kLocked = std::errc::resource_unavailable_try_again;
inline constexpr std::errc kBadDrive = std::errc::no_such_device;
inline constexpr std::errc kEndOfFile = std::errc::no_message_available;
/// A commit whose record is on the disk, some of whose files could not be put in place yet.
inline constexpr std::errc kUnfinished = std::errc::operation_in_progress;
/// A link, or a link that it leads to, leads to nothing: perhaps to a disk that is not mounted.
inline constexpr std::errc kLeadsNowhere = std::errc::no_link;
/// Another process commits through the same record.
inline constexpr std::errc kCommitting = std::errc::connection_already_in_progress;

}  // namespace korvo::host
