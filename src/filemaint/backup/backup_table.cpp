/*
 * Builds the list of a company's files, finds where each one lies and works out how much of it is
 * to be copied. list_company_files makes the entries from the file dictionary, and
 * size_backup_table then opens each file in turn to fill in its estimate. The estimate rests on
 * count_source_records, which the backup run calls again on the file it is about to copy, so both
 * refuse the same damaged files.
 */
#include "filemaint/backup/backup_table.h"

#include "core/dictionary/company_dictionary.h"
#include "core/dictionary/path_table.h"
#include "core/layouts/print_layout.h"
#include "core/process/reporting.h"
#include "filemaint/backup/volume.h"

namespace korvo {
namespace {

Result count_dictionary_records(Slot source, int32_t& records) {
  std::vector<SizeQuestionRecord> questions;
  int64_t size = 0;
  Result result = read_size_questions(source, questions);
  if (result == Result::ok) result = record_file_size(size, source);
  if (result != Result::ok) return result;

  // Records count from 0, so a file of 10 whole records ends with record 9. The "LAST" record
  // follows the questions directly; a file that stops short of it is copied up to its own last
  // record, provided that this reaches the authorization record.
  const int64_t last_in_file = size / int64_t{sizeof(SizeQuestionRecord)} - 1;
  records = static_cast<int32_t>(
      std::min(kFirstSizeQuestionNumber + std::ssize(questions), last_in_file));
  return records < kAuthorizationRecordNumber ? Result::end_of_file : Result::ok;
}

Result estimate_size(BackupFileEntry& entry, Slot source) {
  int32_t records = 0;
  FileHeader header;
  Result result = count_source_records(entry, source, records);
  if (result == Result::ok) result = read_record(header, 0, source);
  if (result != Result::ok) return result;

  // Beside the records there are the volume's header and record 0; a data file gets one to spare.
  int64_t slots = int64_t{entry.has_header() ? header.highest_used.value() : records} + 2;
  // A data file with 50 records in use is reckoned at 53 slots; with none in use, its capacity is
  // taken instead. FR.DAT or PL.DAT with 50 as the highest used comes to 52.
  if (entry.is_data_file())
    slots = int64_t{header.total_used > 0 ? header.total_used.value() : records} + 3;
  entry.backup_size = slots * slot_length_of(entry);
  return Result::ok;
}

/// False for a PL.DAT that is not there.
bool size_entry(const CompanyId& id, BackupFileEntry& entry) {
  FileName name;
  OpenFile source;
  // The entry stays listed although its place is unknown; its size remains zero.
  if (locate_company_file(id, entry, name) != Result::ok) return true;
  Result result = open_record_file(name, OpenMode::shared_reading, source);
  if (result == Result::not_found && entry.code == kLayoutsCode) return false;
  if (result == Result::ok) result = estimate_size(entry, source);
  // Closed first, so that the file is not held open while a message is up.
  source.reset();
  show_error(result, name.name);
  return true;
}

}  // namespace

std::string BackupFileEntry::file_part() const {
  switch (code) {
    case kCompanyDictionaryCode: return "DS";
    case kFileDictionaryCode: return "FR";
    case kLayoutsCode: return "PL";
    default: return format_to_buffer("%02d", code);
  }
}

FileName dictionary_file_of(const CompanyId& id, int code) {
  return {user_folder(), company_file(id, BackupFileEntry{code}.file_part()).name};
}

Result locate_company_file(const CompanyId& id, const BackupFileEntry& entry, FileName& file) {
  if (!entry.is_data_file()) {
    file = dictionary_file_of(id, entry.code);
    return Result::ok;
  }
  file = data_file(id, entry.code);
  const Result result = read_path_table_entry(entry.path_code, file.folder);
  return result == kNoSuchPath ? show_error(result, file.name) : result;
}

Result count_source_records(const BackupFileEntry& entry, Slot source, int32_t& records) {
  if (!entry.has_header()) return count_dictionary_records(source, records);
  // Record 0 has to hold the header. This also keeps a zero length away from the division below.
  if (entry.record_length < int{sizeof(FileHeader)}) return Result::bad_description;

  FileHeader header;
  int64_t size = 0;
  Result result = read_record(header, 0, source);
  if (result == Result::ok) result = record_file_size(size, source);
  if (result != Result::ok) return result;
  records = header.total_records;
  // A negative capacity is refused here too, since no highest used record from 0 up can fit under
  // it.
  if (header.highest_used < 0 || header.highest_used > records) return Result::bad_record_number;

  const int32_t needed = entry.is_data_file() ? records : header.highest_used.value();
  // Records 0 to needed take needed + 1 slots, hence the strict comparison: a data file with a
  // capacity of 100 must have 101 whole records. FR.DAT and PL.DAT may end after the highest used
  // one.
  return size / entry.record_length > needed ? Result::ok : Result::end_of_file;
}

BackupTable list_company_files(const FileDictionary& dictionary) {
  // These three must stay first and in this order. A restore replaces its table when FR.DAT comes
  // back and goes on by index, so PL.DAT has to be next in the new table as well.
  BackupTable table{{kCompanyDictionaryCode, sizeof(CompanyRecord), "Drive Set"},
                    {kFileDictionaryCode, sizeof(FileRecord), "File Record Table"},
                    {kLayoutsCode, sizeof(LayoutRecord), "Print Layouts"}};
  for (const FileDescription& file : dictionary.files) {
    // Of several descriptions with one number, the one that find() returns is listed, so a code
    // occurs once.
    if (!file.is_data_master() || dictionary.find(file.number()) != &file) continue;
    table.push_back({file.number(), file.record.record_length, std::string(file.record.description),
                     file.record.path_code});
  }
  return table;
}

void size_backup_table(const CompanyId& id, BackupTable& table) {
  for (auto entry = table.begin(); entry != table.end();)
    entry = size_entry(id, *entry) ? entry + 1 : table.erase(entry);
}

}  // namespace korvo
