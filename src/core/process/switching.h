// Naming the next program, which for a product application means finding where it is installed.
#pragma once

#include <string_view>

namespace korvo {

/// Whether the application keeps its files, access codes and current company by company.
bool has_companies(std::string_view application);

/// Modules that run from the default folder and never consult DS.DAT, separated by blanks. The file
/// fixer, which knows fewer of them, sets its own list.
void set_exempt_modules(std::string_view modules);

/// `text` is "MAINMENU", "Pnn" for a program of the running application, or "Paaaann".
[[noreturn]] void goto_program(std::string_view text);

/// The menu of `application`, because `program` cannot run; the main menu when that was the menu.
[[noreturn]] void goto_application_menu(std::string_view application, int program);

[[noreturn]] void goto_main_menu();

/// The running program again, from its start.
[[noreturn]] void restart_program();

}  // namespace korvo
