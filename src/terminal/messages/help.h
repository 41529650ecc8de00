#pragma once

#include <string_view>

namespace korvo {

struct HelpTopic {
  int program = 0;
  int section = 0;
  char letter = 'U';
  int number = 0;

  bool operator==(const HelpTopic&) const = default;
};

/// A program's own topic for one of its fields.
constexpr HelpTopic help(int program, int section, int number = 0) {
  return {program, section, 'U', number};
}

/// The topic of a prompt that all programs share.
constexpr HelpTopic shared_help(char letter) { return {0, 0, letter, 0}; }

inline constexpr HelpTopic kStandardKeysHelp = shared_help('X');

/// From the running application's help file, or for a shared prompt from the utilities'. A topic
/// that does not exist shows nothing. With QHELP set, the key is shown in place of the text.
void show_help(const HelpTopic& topic);

/// The same from the help file of another application.
void show_help(const HelpTopic& topic, std::string_view application);

/// Makes the box that shows a help key wait for Escape, as the file fixer has it.
void close_help_keys_by_escape_only();

}  // namespace korvo
