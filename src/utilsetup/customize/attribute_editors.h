// The two ways of setting a station's attributes. Each is true when the user has confirmed them.
#pragma once

#include "terminal/screen/attributes.h"
#include "utilsetup/customize/workbench.h"

namespace korvo {

// Ties the caption that the user reads to the flags that pick the sequence to edit.
struct AttributeRow {
  std::string_view caption;
  Attr flags;

  // The index is the bit width of the flag value: 0 gives 0, 1 gives 1, 4 gives 3. Two flags of
  // equal width, such as 2 and 3, would share one sequence.
  Sequence& in(AttributeSequences& sequences) const {
    return sequences[std::bit_width(static_cast<unsigned>(flags))];
  }
};

inline constexpr AttributeRow kAttributes[] = {
    {"Low Intensity (Text)", Attr::normal}, {"High Intensity (Data)", Attr::high},
    {"Error Messages", Attr::error},        {"Screen Titles", Attr::titles},
    {"Help Messages", Attr::help},          {"Data Entry Fields", Attr::entry},
    {"Selector Bars", Attr::selector},
};

// Accepted picks go into `attributes` at once, so it may be partly changed even when the result is
// false.
[[nodiscard]] bool select_attributes_from_palette(const Workbench& bench,
                                                  std::span<const Sequence> palette,
                                                  AttributeSequences& attributes);

// Typed bytes change `attributes` in place; a caller that must be able to discard them passes a
// copy.
[[nodiscard]] bool type_attributes(const Workbench& bench, AttributeSequences& attributes);

}  // namespace korvo
