/*
 * Reads records of a company's dictionary file and explains why one did not open.
 * `load_company_record` fills the shared company record through `read_company_dictionary`, which
 * opens the file for a single read; `read_size_questions` works on a dictionary that its caller
 * has already opened.
 */
#include "core/dictionary/company_dictionary.h"

#include "core/file_names.h"
#include "core/records/probe.h"

namespace korvo {

Result read_company_dictionary(const CompanyId& id, int32_t record, Bytes buffer, OpenMode mode) {
  OpenFile dictionary;
  const Result result = open_record_file(company_dictionary_file(id), mode, dictionary);
  return result == Result::ok ? read_record(buffer, record, dictionary) : result;
}

CompanyFailure company_failure(const CompanyId& id, Result opened) {
  const FileName name = company_dictionary_file(id);
  // Only a missing file can be a dangling link or an absent company; other failures keep their own
  // result.
  if (opened != Result::not_found) return {opened, name.name};
  if (std::string link = link_to_nothing_of(name); !link.empty())
    return {Result::company_out_of_reach, std::move(link)};
  return {Result::company_not_found, name.name};
}

Result load_company_record(const CompanyId& id) {
  CompanyRecord& record = common().company_record;
  // Cleared first, so that the master company, for which no file is read, does not keep the
  // previous company's data.
  record = {};
  if (id.application.size() == kUtilities.size() && id.application.ends_with("IL")) {
    record.company = kMasterCompany;
    record.name = kMakerName;
    return Result::ok;
  }
  if (id.is_master()) return Result::ok;
  const Result result = read_company_dictionary(id, kCompanyRecordNumber, bytes_of(record));
  // A short dictionary leaves part of a record in the buffer, which must not pass for a name.
  if (result != Result::ok) record = {};
  return result;
}

Result read_size_questions(Slot dictionary, std::vector<SizeQuestionRecord>& questions) {
  questions.clear();
  for (int32_t number = kFirstSizeQuestionNumber;; ++number) {
    SizeQuestionRecord question;
    const Result result = read_record(question, number, dictionary);
    // Any other failure is returned with the questions read so far still in the list.
    if (result != Result::ok) return result == Result::end_of_file ? Result::ok : result;
    if (question.is_last()) return Result::ok;
    questions.push_back(question);
  }
}

}  // namespace korvo
