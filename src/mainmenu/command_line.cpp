/*
 * Reads the main menu's select line until an entry names an option or an application. The tests
 * run in a fixed order: the options, then direct program entries by their length, then the
 * application table, so an earlier meaning hides a later one.
 */
#include "mainmenu/command_line.h"

#include "core/process/switching.h"
#include "terminal/entry/prompts.h"
#include "terminal/entry/select_line.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr std::string_view kOptions[] = {"Help", "Terminal Date", "System Date", "New Company",
                                         "#"};
constexpr std::string_view kQuit = "QUIT";
constexpr int kEntryLength = 17;
constexpr size_t kShortestProgramEntry = 5;
constexpr size_t kLongestProgramEntry = 7;

std::string read_entry() {
  const std::string prompt = select_prompt(kOptions);
  print_text_at(clear_line(kPromptRow), 0, Attr::normal, prompt);
  const int col = static_cast<int>(prompt.size());
  std::string entry;
  ask_field({.row = kPromptRow, .col = col, .length = kEntryLength, .upper_case = true}, entry,
            kStandardKeysHelp);
  // Parks the cursor in the last column of the prompt row once the entry is complete.
  move_cursor(kPromptRow, kScreenColumns - 1);
  return entry;
}

void confirm(std::string_view choice, Attr flags = Attr::normal) {
  print_at(clear_line(kPromptRow), 0, flags, "%s Selected.", choice);
}

const ApplicationTableRow* find_application(const ApplicationMenu& menu, std::string_view entry) {
  // Needs a non-empty entry, as it looks at the first character: 12 is looked up as a number, BR
  // as a short code.
  return is_digit(entry.front()) ? menu.find(decimal_value(entry)) : menu.find(entry);
}

}  // namespace

MenuCommand read_menu_command(const ApplicationMenu& menu) {
  for (;;) {
    const std::string entry = read_entry();
    // This must come first: every string starts with the empty one, so an empty entry would
    // otherwise count as QUIT.
    if (entry.empty()) continue;

    // The options come before the programs, or TERMI would be taken for application ERMI.
    if (entry == "#") {
      ask_for_a_number();
    } else if (kQuit.starts_with(entry)) {
      // Any beginning of the word will do, so Q and QU quit, while QS goes on to the tests below.
      confirm("Quit", Attr::high);
      return MenuOption::quit;
    } else if (const auto option = match_option(kOptions, entry)) {
      confirm(kOptions[*option - 1]);
      // match_option() counts from 1, which leaves 0 free for MenuOption::quit; Help is 1 in both.
      return static_cast<MenuOption>(*option);
    } else if (entry.size() >= kShortestProgramEntry && entry.size() <= kLongestProgramEntry) {
      // An entry of this length that does not parse is asked for again and never reaches the
      // application table.
      if (const auto program = parse_program_jump(entry)) goto_program(*program);
    } else if (const ApplicationTableRow* row = find_application(menu, entry)) {
      confirm(row->name);
      return row;
    }
  }
}

}  // namespace korvo
