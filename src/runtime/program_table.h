// Which programs an executable knows, and which executable holds each.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/process/environment.h"

namespace korvo {

struct ProgramTableRow {
  std::string_view code;  ///< Application and program number; the main program's whole run name.
  int group = 0;          ///< The digits of the executable that holds it.
  void (*entry)() = nullptr;  ///< Of a program of this executable.
};

struct ProgramTable {
  std::string identity_name;  ///< The run name to start with when none is given.
  std::vector<ProgramTableRow> rows;
  Detection detection = Detection::strict;
};

enum class UtilityGroup { utilsetup = 0, compsetup = 1, formutil = 2, filemaint = 3 };

struct ResidentProgram {
  std::string_view code;
  void (*entry)();
};

/// The table of one of the four utilities executables.
ProgramTable utilities_table(UtilityGroup group, std::initializer_list<ResidentProgram> residents);

}  // namespace korvo
