// What the host's terminals send, as the bytes of a PC keyboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvo::host {

struct PcKey {
  std::size_t length = 0;  ///< How many of the host's bytes it took.
  std::string bytes;  ///< A character, or NUL and a scan code; empty for input that is dropped.

  bool operator==(const PcKey&) const = default;
};

/// The key at the start of `input`, or nothing when that depends on bytes yet to come.
std::optional<PcKey> parse_pc_key(std::string_view input);

/// The key that `input`, which `parse_pc_key` left open, starts with when nothing more comes.
PcKey parse_unfinished_pc_key(std::string_view input);

}  // namespace korvo::host
