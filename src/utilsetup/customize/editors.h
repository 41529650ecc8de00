// The editors of the customise menu. Each takes the whole screen and leaves it to be painted anew.
#pragma once

#include "utilsetup/customize/workbench.h"

namespace korvo {

void designate_function_keys(Workbench& bench);
void specify_window_characters(Workbench& bench);
void specify_screen_attributes(Workbench& bench);

}  // namespace korvo
