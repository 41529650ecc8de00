// Whole transfers on a file descriptor, for the file layer's own use.
#pragma once

#include <cstdint>
#include <span>

#include "platform/status.h"

namespace korvo::host {

using Buffer = std::span<std::uint8_t>;
using Data = std::span<const std::uint8_t>;

/// Fills `buffer` as far as the file reaches; `count` says how far that was.
Status read_descriptor(int descriptor, Buffer buffer, std::int64_t offset, std::size_t& count);

Status write_descriptor(int descriptor, Data data, std::int64_t offset);

}  // namespace korvo::host
