/*
 * Maps printer numbers to device names and sends bytes to one printer at a time. The port and the
 * note of whether it was written to are shared state: `open_printer` starts a job, `write_printer`
 * adds to it, and `close_printer` ends it and clears the note.
 */
#include "terminal/report/printer_port.h"

#include <tuple>
#include <utility>

#include "core/base/format.h"
#include "platform/printer.h"

namespace korvo {
namespace {

constexpr int kParallelPorts = 3;
constexpr int kNetwareQueues = 5;

host::Printer port;
bool has_printed = false;

/// Counted from 1: the parallel ports, then the serial ones.
std::string local_port(int number) {
  return number <= kParallelPorts ? format_to_buffer("LPT%d", number)
                                  : format_to_buffer("COM%d", number - kParallelPorts);
}

std::string system_printer(int number) { return format_to_buffer("PRN%d", number); }

Result send(std::string_view bytes) {
  // Set before the write, so that even a failed one makes the job count as not empty.
  has_printed = true;
  return port.write(bytes).ok() ? Result::ok : Result::printer_unavailable;
}

}  // namespace

std::string printer_device_name(int printer, OsType system) {
  switch (system) {
    // Number 0 is PRN, 1 to 5 are PRN0 to PRN4, 6 is LPT1 and 9 is COM1.
    case OsType::netware:
      if (printer == 0) return "PRN";
      return printer <= kNetwareQueues ? system_printer(printer - 1)
                                       : local_port(printer - kNetwareQueues);
    case OsType::alloy: return system_printer(printer);
    // Numbers 0 and 1 both give PRN0, and 2 gives PRN1.
    case OsType::concurrent_dos: return system_printer(std::max(printer, 1) - 1);
    default: return local_port(std::max(printer, 1));
  }
}

Result open_printer(int printer) {
  if (printer < 0 || printer > common().highest_printer_number) return Result::bad_path;
  std::ignore = close_printer();  // A job that was never finished.
  const host::Status status = port.open(printer_device_name(printer, common().os_type));
  if (status.ok()) return Result::ok;
  return status == host::kInUse ? Result::printer_unavailable : Result::bad_path;
}

Result write_printer(std::string_view bytes) {
  if (bytes.empty()) return Result::ok;
  if (port.is_open()) return send(bytes);

  if (open_printer(0) != Result::ok) return Result::printer_unavailable;
  const Result sent = send(bytes);
  // The job is closed even after a failed write, whose result then takes precedence.
  const Result closed = close_printer();
  return sent != Result::ok ? sent : closed;
}

Result close_printer() {
  const bool taken = port.close().ok();
  // A spooler refuses an empty job, and nothing is lost by that.
  const bool was_empty = !std::exchange(has_printed, false);
  return taken || was_empty ? Result::ok : Result::printer_unavailable;
}

}  // namespace korvo
