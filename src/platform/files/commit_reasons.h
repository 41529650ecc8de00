// Why a commit's record cannot be used by this station, as the messages tell it.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace korvo::host {

/// Why the record `name` may not be written by this station, which `refusal` refused.
std::string why_not_writable(std::string_view name, Status refusal);

/// Why this station's user cannot delete the file at `path`, which `refusal` refused.
std::string why_not_deleted(const std::string& path, Status refusal);

}  // namespace korvo::host
