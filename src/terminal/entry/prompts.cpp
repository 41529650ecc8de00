/*
 * Asks the standard questions, each in a loop that ends only on an answer it accepts. The step of
 * the `for` statement holds what happens between two rounds, such as help, an error or the bell,
 * so reaching the end of the body or a `continue` triggers it. Fields are edited through
 * `ask_field`, while the menus read single keys. Notices and the on-screen abort menu use the
 * message row, and questions with a field use the row their caller or the prompt row gives them.
 */
#include "terminal/entry/prompts.h"

#include "core/process/leaving.h"
#include "core/process/reporting.h"
#include "core/process/switching.h"
#include "terminal/entry/keys.h"
#include "terminal/messages/messages.h"
#include "terminal/screen/frame.h"
#include "terminal/screen/window_table.h"

namespace korvo {
namespace {

char read_abort_choice(AbortMenu form) {
  const std::string prompt =
      format_to_buffer("Abort exit, Quit, Product menu, Module menu:%c\b", field_fill());
  set_attribute(Attr::normal);
  if (form == AbortMenu::on_screen) {
    print_text_at(clear_line(kMessageRow), 0, Attr::normal, prompt);
  } else {
    print_to_screen("\n%s", prompt);
  }
  const char choice = upper_case_char(read_key());
  if (form == AbortMenu::on_screen) {
    clear_line(kMessageRow);
  } else {
    print_to_screen("\r%70r\r", ' ');
  }
  return choice;
}

}  // namespace

FieldExit ask_field(const Field& field, std::string& value, const HelpTopic& topic) {
  for (;; show_help(topic)) {
    // The same string goes back in after help, so editing resumes with whatever the field editor
    // left in it.
    if (const FieldExit exit = edit_field(field, value); exit != FieldExit::help) return exit;
  }
}

std::optional<char> ask_letter(int row, int col, std::string_view letters, const HelpTopic& topic,
                               std::string_view preset, Location location) {
  for (;; show_error(location, Result::invalid_entry)) {
    // Made anew in each round, so a rejected answer is replaced by the preset.
    std::string answer(preset);
    if (ask_field({.row = row, .col = col, .upper_case = true}, answer, topic) == FieldExit::back)
      return std::nullopt;
    if (!answer.empty() && letters.find(answer[0]) != std::string_view::npos) return answer[0];
  }
}

bool ask_are_you_sure() {
  constexpr std::string_view kQuestion = "ARE YOU SURE   (Y/N)";
  constexpr int kQuestionColumn = 60;
  constexpr Field kAnswer{.row = kPromptRow, .col = 73, .upper_case = true};
  for (;; show_error(Location::confirmation, Result::invalid_entry)) {
    print_text_at(kPromptRow, kQuestionColumn, Attr::high, kQuestion);
    std::string answer;
    // How the field was left is not looked at. Stepping back with nothing typed is an invalid
    // entry here, and the question is put again.
    ask_field(kAnswer, answer, shared_help('Y'));
    blank_at(kPromptRow, kQuestionColumn, kQuestion.size(), Attr::high);
    if (answer == "Y" || answer == "N") return answer == "Y";
  }
}

void wait_for_return_key() {
  print_text_at(clear_line(kPromptRow), 0, Attr::normal, kReturnPrompt);
  for (;;) {
    const KeyCode key = read_key_at(kPromptRow, kReturnPrompt.size());
    if (key == KeyCode::f1) {
      show_help(shared_help('R'));
    } else if (key == KeyCode::control_z) {
      // The menu works on the message row, so the prompt still stands when the user resumes and
      // the wait goes on.
      run_abort_menu(AbortMenu::on_screen);
    } else {
      break;
    }
  }
  clear_line(kPromptRow);
  dismiss_message();
}

void dismiss_message() {
  clear_line(kMessageRow);
  // The flag has to change together with the row, as in `show_notice`; otherwise it would tell of
  // a message that is not on the screen.
  common().message_shown = false;
}

void show_notice(std::string_view text) {
  print_text_at(clear_line(kMessageRow), 0, Attr::high, text);
  common().message_shown = true;
}

void show_fatal_message(std::string_view text) {
  print_text_at(clear_line(0), 0, Attr::high, text);
  wait_for_return_key();
}

void run_abort_menu(AbortMenu form) {
  const FullScreenOutput full_screen;
  for (;; ring_bell()) {
    switch (read_abort_choice(form)) {
      case 'A': return;
      // This choice and the two below leave the program, so only 'A' gets back to the caller.
      case 'Q': paint_screen(Paint::clear_only); exit_program();
      case 'P': goto_main_menu();
      case 'M': goto_module_menu();
      default: break;
    }
  }
}

bool ask_continue_or_abort() {
  for (;; ring_bell()) {
    print_at(kMessageRow, 0, Attr::high, "\rSelect- Continue,Abort:%c\b", field_fill());
    const char choice = upper_case_char(read_key(Echo::on));
    if (choice != 'A' && choice != 'C') continue;
    print_to_screen("\r%43r\r", ' ');
    return choice == 'A';
  }
}

}  // namespace korvo
