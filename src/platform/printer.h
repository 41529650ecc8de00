#pragma once

#include <memory>
#include <string_view>

#include "platform/status.h"

namespace korvo::host {

/// One print job on a named device: `LPT1`.., `COM1`.., `PRN`, or `PRN0` to `PRN31`.
///
/// The name is looked up in the environment. Its value is a path (a device, FIFO or file, appended
/// to) or `lp:QUEUE`, which spools through `lp`. Unset, the ports are the host's parallel and
/// serial devices and the `PRN` names are the default queue.
class Printer {
 public:
  Printer();
  ~Printer();

  /// `kInUse` when the device exists but cannot take a job now.
  Status open(std::string_view device);
  Status write(std::string_view bytes);

  /// Ends the job. Only a success here means that the device or the spooler took all of it.
  Status close();

  bool is_open() const { return job_ != nullptr; }

 private:
  struct Job;
  std::unique_ptr<Job> job_;
};

}  // namespace korvo::host
