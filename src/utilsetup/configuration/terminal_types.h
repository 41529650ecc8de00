// UTSCRNDF.DAT: the ready-made terminal types, numbered from 1.
#pragma once

#include "core/layouts/configuration.h"
#include "core/records/record_file.h"

namespace korvo {

class TerminalTypes {
 public:
  Result open();

  /// The count and the version are those of the last call.
  Result read_header() { return read_record(header_, 0, file_); }

  int count() const { return header_.type_count; }
  bool has(int number) const { return number >= 1 && number <= count(); }
  std::string_view version() const;

  Result read(StationRecord& type, int number) const { return read_record(type, number, file_); }
  Result write(const StationRecord& type, int number) const;

 private:
  OpenFile file_;
  TerminalTypeHeader header_;
};

}  // namespace korvo
