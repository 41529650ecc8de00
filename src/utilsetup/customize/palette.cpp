#include "utilsetup/customize/palette.h"

#include "core/base/format.h"

namespace korvo {
namespace {

constexpr int kColourChoices = 256;
constexpr uint8_t kMonochromeAttributes[] = {0x07, 0x0F, 0x70, 0x87, 0x8F, 0xF0};
constexpr std::string_view kMonochromeSequences[] = {"\033[0m",   "\033[0;1m",   "\033[0;7m",
                                                     "\033[0;5m", "\033[0;1;5m", "\033[0;7;5m"};

Sequence pc_choice(int attribute) { return {std::string(1, static_cast<char>(attribute))}; }

/// The bits of `index` are those of a PC attribute, except that the first half blinks.
Sequence ansi_colour_choice(int index) {
  constexpr int kFirstForeground = 30;
  constexpr int kFirstBackground = 40;
  const bool blinks = index < kColourChoices / 2;
  return {format_to_buffer("\033[%d;%s%d;%dm", index / 8 % 2, blinks ? "5;" : "",
                           kFirstForeground + index % 8, kFirstBackground + index / 16 % 8)};
}

}  // namespace

std::vector<Sequence> palette_of(const StationRecord& station) {
  const bool is_pc = station.screen_access != ScreenWriter::terminal;
  if (!is_pc && station.display_kind == DisplayKind::none) return {};

  std::vector<Sequence> choices;
  if (station.display_kind != DisplayKind::monochrome) {
    for (int index = 0; index < kColourChoices; ++index)
      choices.push_back(is_pc ? pc_choice(index) : ansi_colour_choice(index));
  } else if (is_pc) {
    for (const uint8_t attribute : kMonochromeAttributes) choices.push_back(pc_choice(attribute));
  } else {
    choices.assign(std::begin(kMonochromeSequences), std::end(kMonochromeSequences));
  }
  return choices;
}

}  // namespace korvo
