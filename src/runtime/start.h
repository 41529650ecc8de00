// The standard start of a program.
#pragma once

#include "core/base/result.h"
#include "core/process/state.h"

namespace korvo {

struct ProgramInfo {
  int number = 0;
  std::string_view title;
  std::string_view version;
  std::string_view application = kUtilities;
};

/// For the programs that do without the standard start. The company becomes 00.
void set_program_identity(const ProgramInfo& program);

/// Sets the identity, loads the station, settles the working date and the company, asks for the
/// program's access code and loads the company record. Leaves for Specify Station when there is no
/// station, and for the application's menu when access is refused.
void start_program(const ProgramInfo& program);

}  // namespace korvo
