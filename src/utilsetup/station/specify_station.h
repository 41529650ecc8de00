#pragma once

namespace korvo {

/// UTIL02. It must work before the console has a station, so its own dialogue is console text.
void run_specify_station();

}  // namespace korvo
