// The one-line menus on the prompt row.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>

namespace korvo {

/// A last option "#" admits the numbers 0 to 99.
using Options = std::span<const std::string_view>;

enum class SelectType {
  program_menu,      ///< Quit leaves for the application's menu.
  sub_selection,     ///< Quit returns.
  application_menu,  ///< Quit leaves for the main menu.
  restricted,        ///< Quit returns, and program jumps are refused.
};

inline constexpr int kQuitChosen = 0;

/// `kQuitChosen`, an option counted from 1, or the count of options plus a typed number.
int run_select_line(Options options, SelectType type);

inline int run_select_line(std::initializer_list<std::string_view> options, SelectType type) {
  return run_select_line(Options(options.begin(), options.size()), type);
}

// The pieces, for the main menu, whose line has rules of its own.

std::string select_prompt(Options options);

/// The first option, counted from 1, that begins with `entry`.
std::optional<int> match_option(Options options, std::string_view entry);

enum class JumpNumber : bool { any, in_range };

/// The text for `goto_program` that an entry such as P8, PKVGL or PKVGL05 stands for. A number
/// above 99 is no jump, unless `any` number will do because the jump is refused anyway.
std::optional<std::string> parse_program_jump(std::string_view entry,
                                              JumpNumber range = JumpNumber::in_range);

void ask_for_a_number();

}  // namespace korvo
