/*
 * Creates, opens, reads and writes the configuration file, in which records of one size hold the
 * header, the stations and the printers. open must succeed before the read and write methods are
 * used. Tables are read and written as one run of bytes from record 0 of their kind, so the
 * records in memory must match those in the file. The write methods go through write_from, which
 * syncs after a successful write.
 */
#include "utilsetup/configuration/config_file.h"

#include "core/dictionary/table_file.h"
#include "core/file_names.h"
#include "core/records/replacement.h"

namespace korvo {
namespace {

// The multiplication is done in 64 bits, and the header's size stands for that of every record.
constexpr int64_t offset_of(int32_t record) { return record * int64_t{sizeof(ConfigHeader)}; }

}  // namespace

Result create_config_file() {
  Replacement file;
  if (auto result = file.begin(config_file()); result != Result::ok) return result;
  // A file that is already there counts as success and is not written to, even if it appeared
  // after `open` had looked for it.
  if (file.target() != Slot::none) return Result::ok;

  // The vector starts as zeros, so all but the header is blank. The file takes its place only with
  // the commit, once the whole image is written.
  std::vector<Byte> image(offset_of(kConfigRecordCount));
  store(ConfigHeader(), image);
  if (auto result = write_bytes(image, 0, file); result != Result::ok) return result;
  return file.commit();
}

Result ConfigFile::open() {
  const auto take = [&] {
    return open_briefly_held_file(config_file(), OpenMode::exclusive, file_);
  };
  // Only a missing file leads to creation; any other failure goes back to the caller. The second
  // attempt is final.
  if (auto result = take(); result != Result::not_found) return result;
  if (auto result = create_config_file(); result != Result::ok) return result;
  return take();
}

Result ConfigFile::read_stations(StationTable& stations) const {
  const Result result = read_bytes(bytes_of(stations), offset_of(station_record_number(0)), file_);
  for (StationRecord& station : stations) {
    // A blank record has no printable first character and gets the placeholder name, in memory
    // only. This is done even after a failed read, and the name reaches the file if the table is
    // written back.
    if (!is_printable(station.name.characters[0])) station.name = kUndefinedName;
  }
  return result;
}

Result ConfigFile::read_printer(PrinterRecord& record, int printer) const {
  const Result result = read_record(record, printer_record_number(printer), file_);
  if (record.name.view().empty()) record.name = kUndefinedName;
  return result;
}

Result ConfigFile::write_station(const StationRecord& record, int console) const {
  return write_from(station_record_number(console), bytes_of(record));
}

Result ConfigFile::write_stations(const StationTable& stations) const {
  return write_from(station_record_number(0), bytes_of(stations));
}

Result ConfigFile::write_printer(const PrinterRecord& record, int printer) const {
  return write_from(printer_record_number(printer), bytes_of(record));
}

Result ConfigFile::write_all_printers(const PrinterRecord& record) const {
  std::array<PrinterRecord, kPrinterCount> printers;
  // All printers get the same record, name included, in a single write.
  printers.fill(record);
  return write_from(printer_record_number(0), bytes_of(printers));
}

Result ConfigFile::write_from(int32_t first_record, ByteView records) const {
  const Result result = write_bytes(records, offset_of(first_record), file_);
  // The sync is skipped after a failed write, so the caller sees the write's own result.
  return result == Result::ok ? sync_record_file(file_) : result;
}

}  // namespace korvo
