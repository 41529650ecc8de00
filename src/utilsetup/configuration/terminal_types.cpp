/*
 * Opens the terminal types file for shared use, supplies a version text where the header has none,
 * and writes single types through to the disk.
 */
#include "utilsetup/configuration/terminal_types.h"

#include "core/file_names.h"

namespace korvo {

Result TerminalTypes::open() {
  return open_record_file(terminal_types_file(), OpenMode::shared, file_);
}

std::string_view TerminalTypes::version() const {
  const auto text =
      header_.version_text.view().substr(0, decltype(header_.version_text)::kCapacity);
  return is_blank(text) ? "02---" : text;
}

// Record 0 is the header, so a type's number is also its record number. After a failed write
// nothing is synced, and that failure is returned.
Result TerminalTypes::write(const StationRecord& type, int number) const {
  const Result result = write_record(type, number, file_);
  return result == Result::ok ? sync_record_file(file_) : result;
}

}  // namespace korvo
