// Printers by number. What a number stands for depends on the system type.
#pragma once

#include <string>

#include "core/base/result.h"
#include "core/process/state.h"

namespace korvo {

/// The device whose environment variable says where that printer is.
std::string printer_device_name(int printer, OsType system);

/// Releases any open printer first. `bad_path` for a printer that does not exist or will not open,
/// `printer_unavailable` for one that is busy.
Result open_printer(int printer);

/// With no printer open, the bytes are a job of their own on printer 0.
Result write_printer(std::string_view bytes);

/// Only `ok` here means that the printer or the spooler took the whole job.
Result close_printer();

}  // namespace korvo
