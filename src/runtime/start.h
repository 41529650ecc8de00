// The standard start of a program, and this console's station.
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

/// Once in a process. Waits while UTCONFIG.DAT is held, and leaves for Specify Station when the
/// station cannot be loaded.
void load_station_definition();

enum class DateUpdate { on_a_new_day, always };

/// Sets the station's working date to today. Shows its failure.
void update_station_record(DateUpdate when);

}  // namespace korvo
