// Questions in plain console text, for a terminal of which nothing is known yet.
#pragma once

#include <string>

#include "core/base/result.h"
#include "core/file_names.h"

namespace korvo {

/// At most `longest` printable characters, up to Return, a line feed or Ctrl-D.
std::string read_line_echo(size_t longest);

/// A line of one character, in upper case; NUL for an empty line.
char read_answer();

/// `read_answer` until it is one of `letters`. `prompt` is printed before each try.
char read_one_of(std::string_view letters, std::string_view prompt = {});

/// Prints `text`, asks for the return key and waits.
void show_and_wait(std::string_view text);

void scroll_console_clear();

/// Anything but `ok` is reported, and ends the process.
void exit_on_file_error(Result result, const FileName& file);

}  // namespace korvo
