// The main menu's select line, which also takes application numbers and short codes.
#pragma once

#include <variant>

#include "mainmenu/applications.h"

namespace korvo {

/// Numbered as the select line counts its options.
enum class MenuOption { quit, help, terminal_date, system_date, new_company };

using MenuCommand = std::variant<MenuOption, const ApplicationTableRow*>;

/// Asks until the entry means something. A direct program entry, such as PUTIL08, leaves at once.
MenuCommand read_menu_command(const ApplicationMenu& menu);

}  // namespace korvo
