// The check that every process makes once, before it touches a file, the screen or a printer.
#pragma once

#include <optional>

#include "core/process/state.h"
#include "platform/system.h"

namespace korvo {

/// What becomes of a multi-user DOS of a version that is not supported.
enum class Detection {
  strict,   ///< The process ends.
  lenient,  ///< It counts as plain DOS.
};

/// Nothing for a system that cannot run this one.
std::optional<OsType> detect_os_type(const host::SystemProbes& probes, Detection detection);

/// Settles the system type, the console number and the printer limit, and tests the three folder
/// variables. Says why and ends the process when one of them will not do.
void check_environment(Detection detection,
                       const host::SystemProbes& probes = host::probe_system());

inline int get_console_number() { return common().console_number; }

}  // namespace korvo
