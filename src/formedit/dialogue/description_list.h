// The lists of formats and of sections that an entry of 0 asks for.
#pragma once

#include "formedit/file/layout_contents.h"

namespace korvo {

enum class ListStyle {
  plain,
  ruled,  ///< With a line between the numbers and the descriptions.
};

// Both wait for the return key and clear the list away, or say that there is nothing to list.
void list_formats(const LayoutContents& file, int program, ListStyle style);
void list_sections(const LayoutContents& file, int program, int format);

}  // namespace korvo
