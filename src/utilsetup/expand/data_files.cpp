#include "utilsetup/expand/data_files.h"

#include "core/dictionary/path_table.h"
#include "core/process/reporting.h"
#include "core/records/probe.h"

namespace korvo {

Result locate_data_file(const CompanyId& id, const FileRecord& master, FileName& name) {
  name = data_file(id, master.file);
  return show_error(read_path_table_entry(master.path_code, name.folder), name.name);
}

Result check_company_data_files(const CompanyId& id, const FileDictionary& dictionary,
                                const std::function<void(const FileName&)>& list_missing) {
  Result outcome = Result::ok;
  for (const FileDescription& each : dictionary.files) {
    if (!has_data_file(each)) continue;
    FileName name;
    if (auto result = locate_data_file(id, each.record, name); result != Result::ok) return result;
    OpenFile file;
    const Result result = open_record_file(name, OpenMode::exclusive, file);
    if (result == Result::ok) continue;
    if (!list_missing) return show_file_failure(result, name);
    list_missing(name);
    outcome = result;
  }
  return outcome;
}

Result read_data_extent(const FileRecord& master, Slot file, PartExtent& extent) {
  if (master.record_length < static_cast<int>(sizeof(FileHeader))) return Result::bad_description;
  FileHeader header;
  if (auto result = read_record(header, 0, file); result != Result::ok) return result;
  extent = {0, master.record_length, header.total_records};
  if (extent.records < 0 || extent.records > kMostRecords) return Result::bad_record_number;

  // A record in use where the free record belongs is one of the books, whatever follows it.
  const Result closing = is_record_free(extent.records + 1, extent.record_length, file);
  if (closing != Result::ok) return closing;
  // A shrunk file may end with its free record.
  return end_record_stands(extent, file) || extent.records == master.records_built
             ? Result::ok
             : Result::record_in_use;
}

bool is_whole_key_part(const PartExtent& part, Slot file) {
  KeyFileHeader header;
  return read_bytes(bytes_of(header), part.base, file) == Result::ok &&
         header.fits(part.record_length) && header.state == KeyState::valid &&
         header.total_nodes == part.records && end_record_stands(part, file);
}

Result write_damaged_key_part(const PartExtent& part, Slot file) {
  const auto header = KeyFileHeader::empty(part.records, part.record_length, KeyState::damaged);
  return write_empty_part(part, bytes_of(header), file);
}

}  // namespace korvo
