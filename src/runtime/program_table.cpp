#include "runtime/program_table.h"

#include "core/process/leaving.h"

namespace korvo {
namespace {

constexpr ProgramTableRow kUtilityPrograms[] = {
    {"UTIL00", 0}, {"UTIL01", 1}, {"UTIL02", 0}, {"UTIL03", 0}, {"UTIL04", 1}, {"UTIL05", 1},
    {"UTIL06", 1}, {"UTIL07", 1}, {"UTIL08", 1}, {"UTIL09", 1}, {"UTIL10", 0}, {"UTIL11", 2},
    {"UTIL12", 3}, {"UTIL13", 3}, {"UTIL14", 3}, {"UTIL98", 2}, {"UTIL99", 3},
};

}  // namespace

ProgramTable utilities_table(UtilityGroup group, std::initializer_list<ResidentProgram> residents) {
  const int digits = static_cast<int>(group);
  ProgramTable table{run_name(kUtilities, digits),
                     {std::begin(kUtilityPrograms), std::end(kUtilityPrograms)},
                     group == UtilityGroup::filemaint ? Detection::lenient : Detection::strict};
  for (const auto& [code, entry] : residents) {
    const auto row = std::ranges::find(table.rows, code, &ProgramTableRow::code);
    if (row == table.rows.end()) {
      table.rows.push_back({code, digits, entry});
    } else {
      row->entry = entry;
    }
  }
  return table;
}

}  // namespace korvo
