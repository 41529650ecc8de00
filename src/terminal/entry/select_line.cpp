/*
 * Runs a one-line menu: it builds the prompt from the options, reads an entry on the prompt row
 * and sorts that entry by fixed tests. The order of the tests decides what an ambiguous entry
 * means: quit comes first, then "#", a program jump, an option and last a typed number. Entries
 * arrive in upper case, so options are put in upper case before they are compared. An entry that
 * fits nothing brings the same prompt back.
 */
#include "terminal/entry/select_line.h"

#include "core/process/reporting.h"
#include "core/process/switching.h"
#include "terminal/entry/prompts.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr size_t kLongestPrompt = 64;
constexpr int kEntryLength = 15;
constexpr int kHighestNumber = 99;

std::string read_entry(const std::string& prompt) {
  const int program = common().program_number;
  // Outside program 0 the program number goes into the topic's section, not its program, which
  // stays 0.
  const HelpTopic topic = program == 0 ? shared_help('O') : HelpTopic{0, program, 'X', 0};
  set_attribute(Attr::normal);
  print_text_at(clear_line(kPromptRow), 0, Attr::normal, prompt);
  std::string entry;
  const int col = static_cast<int>(prompt.size());
  ask_field({.row = kPromptRow, .col = col, .length = kEntryLength, .upper_case = true}, entry,
            topic);
  set_attribute(Attr::normal);
  move_cursor(kPromptRow, kScreenColumns - 1);
  return entry;
}

/// An entry that begins with P is a program jump unless it begins the first option that does.
bool is_jump(Options options, std::string_view entry) {
  if (!entry.starts_with('P')) return false;
  const auto p_option = match_option(options, "P");
  // With "Print" as the first P option, "P" and "PR" choose it, while "P8" is tried as a jump.
  return !p_option || !upper_case_string(options[*p_option - 1]).starts_with(entry);
}

/// Returns when the entry is no jump that can be made.
void try_jump(std::string_view entry, SelectType type) {
  // A restricted line refuses every jump, also one whose number could not be a program's.
  if (type == SelectType::restricted) {
    if (parse_program_jump(entry, JumpNumber::any)) {
      show_error(Location::select_line, Result::program_jump_refused);
    }
    return;
  }
  if (const auto program = parse_program_jump(entry)) goto_program(*program);
}

int quit(SelectType type) {
  print_at(clear_line(kPromptRow), 0, Attr::high, "Quit Selected.");
  // The other two types leave through `goto_program`, which is why no value is returned after it.
  if (type == SelectType::sub_selection || type == SelectType::restricted) return kQuitChosen;
  set_attribute(Attr::normal);
  goto_program(type == SelectType::program_menu ? "P00" : "MAINMENU");
}

bool is_admitted_number(Options options, std::string_view entry) {
  return is_digit(entry.front()) && !options.empty() && options.back().starts_with('#') &&
         decimal_value(entry) <= kHighestNumber;
}

/// Whether the four characters after the first are letters or digits.
bool is_program_code(std::string_view text) {
  return text.size() >= 5 && std::ranges::all_of(text.substr(1, 4), is_letter_or_digit);
}

}  // namespace

int run_select_line(Options options, SelectType type) {
  // Cut to 64 characters, the prompt lets the 15-character entry end at column 78 at the latest.
  const std::string prompt = select_prompt(options).substr(0, kLongestPrompt);
  for (;;) {
    const std::string entry = read_entry(prompt);
    // Has to come before the other tests: an empty entry is a prefix of the first option, and
    // `is_admitted_number` looks at the front character.
    if (entry.empty()) continue;
    // Tested before the options, so an option that begins with Q could not be chosen.
    if (entry.starts_with('Q')) return quit(type);

    if (entry.starts_with('#')) {
      ask_for_a_number();
    } else if (is_jump(options, entry)) {
      try_jump(entry, type);
    } else if (const auto option = match_option(options, entry)) {
      print_at(clear_line(kPromptRow), 0, Attr::normal, "%s Selected.", options[*option - 1]);
      return *option;
    } else if (is_admitted_number(options, entry)) {
      // With three options, the last being "#", 12 returns 15 and 0 returns 3. That 3 cannot be
      // mistaken for the option "#" itself, as an entry that begins with "#" was caught above.
      return static_cast<int>(options.size()) + decimal_value(entry);
    }
  }
}

std::string select_prompt(Options options) {
  std::string prompt = "Select- Quit";
  for (const std::string_view option : options) prompt.append(",").append(option);
  return prompt + ':';
}

std::optional<int> match_option(Options options, std::string_view entry) {
  for (size_t index = 0; index < options.size(); ++index) {
    if (upper_case_string(options[index]).starts_with(entry)) return static_cast<int>(index) + 1;
  }
  return std::nullopt;
}

std::optional<std::string> parse_program_jump(std::string_view entry, JumpNumber range) {
  // Two or three characters are P with a number, five are P with a code, and six or seven add a
  // number to the code. Four fit neither form.
  if (entry.size() < 2 || entry.size() == 4 || entry.size() > 7) return std::nullopt;
  std::string_view application = identity().application;
  std::string_view number = entry.substr(1);
  if (!is_digit(number.front())) {
    if (!is_program_code(entry)) return std::nullopt;
    application = entry.substr(1, 4);
    number = entry.substr(5);
    // Only the second character of the code may be a digit.
    if (is_digit(application[2]) || is_digit(application[3])) return std::nullopt;
    if (!number.empty() && !is_digit(number.front())) return std::nullopt;
  }
  if (range == JumpNumber::in_range && decimal_value(number) > kHighestNumber) return std::nullopt;
  // When KVGL is running, P8 becomes PKVGL08. PKVGL05 splits into KVGL and 05 and comes out
  // unchanged.
  return format_to_buffer("P%4.4s%02d", application, decimal_value(number));
}

void ask_for_a_number() { show_notice("Please Enter A Number From The Above Menu\a"); }

}  // namespace korvo
