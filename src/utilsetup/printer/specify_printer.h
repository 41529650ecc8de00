#pragma once

namespace korvo {

/// UTIL03: names the printers and sets the codes that switch their print modes on and off.
void run_specify_printer();

}  // namespace korvo
