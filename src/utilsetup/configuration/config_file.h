// UTCONFIG.DAT as the two definition programs use it: held exclusively for their whole run.
#pragma once

#include "core/layouts/configuration.h"
#include "core/records/record_file.h"

namespace korvo {

using StationTable = std::array<StationRecord, kConsoleCount>;

/// With no station and no printer set up. The file appears whole or not at all, and one that exists
/// is left alone.
Result create_config_file();

class ConfigFile {
 public:
  /// Creates a missing file first.
  Result open();

  Result read_stations(StationTable& stations) const;
  Result read_printer(PrinterRecord& record, int printer) const;

  // These return once the records are on the disk.
  Result write_station(const StationRecord& record, int console) const;
  Result write_stations(const StationTable& stations) const;
  Result write_printer(const PrinterRecord& record, int printer) const;
  Result write_all_printers(const PrinterRecord& record) const;

 private:
  Result write_from(int32_t first_record, ByteView records) const;

  OpenFile file_;
};

}  // namespace korvo
