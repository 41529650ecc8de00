#pragma once

#include "core/layouts/configuration.h"

namespace korvo {

/// Asks for the name, a print mode and its codes. False when the user leaves without confirming,
/// which may leave `printer` partly changed.
[[nodiscard]] bool edit_printer_definition(PrinterRecord& printer);

}  // namespace korvo
