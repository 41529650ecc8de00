#pragma once

#include <cstdint>

namespace korvo {

/// Attributes combine on a terminal; a PC console shows the highest one that is set.
enum class AttributeFlags : std::uint8_t {
  normal = 0,
  high = 1,
  error = 2,
  titles = 4,
  entry = 8,
  help = 16,
  selector = 32,
};
using Attr = AttributeFlags;

constexpr Attr operator|(Attr a, Attr b) {
  return static_cast<Attr>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

inline constexpr int kScreenRows = 24;
inline constexpr int kScreenColumns = 80;

// The standard screen.
inline constexpr int kTopRuleRow = 1;
inline constexpr int kFirstWorkRow = 2;
inline constexpr int kLastWorkRow = 20;
inline constexpr int kBottomRuleRow = 21;
inline constexpr int kPromptRow = 22;
inline constexpr int kMessageRow = 23;

}  // namespace korvo
