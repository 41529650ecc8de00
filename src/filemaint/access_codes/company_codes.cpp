/*
 * Loads, changes and writes back the authorization codes of one company, all through one open
 * dictionary. The load fills three records from it, and the save writes only the codes record.
 * Changes made in between stay in memory, so they are lost unless `save` follows.
 */
#include "filemaint/access_codes/company_codes.h"

#include "core/dictionary/company_dictionary.h"
#include "core/file_names.h"
#include "core/process/reporting.h"

namespace korvo {

Result CompanyCodes::load_auth_code_record(const CompanyId& id) {
  const FileName dictionary = company_dictionary_file(id);
  name_ = dictionary.name;
  const CompanyFailure failure =
      company_failure(id, open_record_file(dictionary, OpenMode::exclusive, file_));
  Result result = failure.result;
  if (result == Result::ok) result = read_record(company_, kCompanyRecordNumber, file_);
  if (result == Result::ok) result = read_record(locations_, kProgramLocationRecordNumber, file_);
  if (result == Result::ok) result = read_record(record_, kAuthorizationRecordNumber, file_);
  if (result != Result::ok) discard();
  return show_error(result, failure.insert);
}

// The file is released even when the write or the sync failed, so another save needs a new load
// first.
void CompanyCodes::save() {
  Result result = write_record(record_, kAuthorizationRecordNumber, file_);
  if (result == Result::ok) result = sync_record_file(file_);
  file_.reset();
  show_error(result, name_);
}

// Programs that are not installed keep the code they had.
void CompanyCodes::set_all_programs(int16_t code) {
  record_.codes.front() = 0;
  for (int program = 1; program <= kLastProgram; ++program) {
    if (is_installed(program)) record_.codes[program] = code;
  }
}

}  // namespace korvo
