/*
 * Builds a question-and-answer dialogue on single key reads: read_line_echo collects and echoes a
 * line, read_answer reduces it to one character, and read_one_of repeats that until the character
 * fits.
 */
#include "utilsetup/station/console_dialogue.h"

#include "core/process/leaving.h"
#include "terminal/entry/keys.h"
#include "terminal/entry/prompts.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr char kControlD = 4;
constexpr char kRubOut = 0x7F;
constexpr int kLinesToClear = 26;

// Waits for a key so that the message can be read, then ends the process with the negated error
// number.
[[noreturn]] void report_file_error_and_exit(Result error, std::string_view file_name) {
  print_to_screen("\n\nFIO ERROR #%d while accessing file %s\n\n", number_of(error), file_name);
  read_key();
  exit_program(-number_of(error));
}

}  // namespace

// Rubbing out on an empty line does nothing. A key that is unprintable or would exceed `longest`
// rings the bell and is dropped.
std::string read_line_echo(size_t longest) {
  for (std::string line;;) {
    const char key = read_key();
    if (key == '\r' || key == '\n' || key == kControlD) return line;

    if (key == '\b' || key == kRubOut) {
      if (line.empty()) continue;
      line.pop_back();
      print_to_screen("\b \b");
    } else if (key_of(key) == KeyCode::control_z) {
      run_abort_menu(AbortMenu::console_text);
    } else if (is_printable(key) && line.size() < longest) {
      line += key;
      print_to_screen("%c", key);
    } else {
      ring_bell();
    }
  }
}

char read_answer() { return upper_case_char(character_at(read_line_echo(1), 0)); }

char read_one_of(std::string_view letters, std::string_view prompt) {
  for (;;) {
    print_console_text(prompt);
    const char answer = read_answer();
    // An empty line gives NUL, which the view of a literal such as "YN" does not contain, so
    // Return alone asks again.
    if (letters.find(answer) != std::string_view::npos) return answer;
    ring_bell();
  }
}

void show_and_wait(std::string_view text) {
  print_to_screen("%sTouch RTN To Continue:", text);
  read_key();
}

void scroll_console_clear() { print_console_text(repeat_char('\n', kLinesToClear)); }

void exit_on_file_error(Result result, const FileName& file) {
  if (result != Result::ok) report_file_error_and_exit(result, file.name);
}

}  // namespace korvo
