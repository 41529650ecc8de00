// The one routine through which the user types anything.
#pragma once

#include <string>

#include "terminal/screen/attributes.h"

namespace korvo {

struct Field {
  int row = 0;
  int col = 0;
  int length = 1;  ///< At most 80.
  Attr attribute = Attr::high;
  bool upper_case = false;
  bool starts_empty = false;
  bool offers_look_up = false;
  bool enter_always_cuts = false;  ///< Also at the first position, and in insert mode.
};

enum class FieldExit : std::int16_t {
  accepted = 0,  ///< Enter, or cursor down after a change.
  help = -1,     ///< The text is stored only in a look-up field.
  look_up = -6,
  back = 45,  ///< Cursor up, which stores the text, or Tab at the first position, which does not.
  forward = -45,  ///< Cursor down without a change.
};

FieldExit edit_field(const Field& field, std::string& value);

}  // namespace korvo
