/*
 * Takes a company's dictionary files for a dialogue, writes a record back, and builds the form
 * step that asks for a folder. After a successful hold the caller owns the open file, and
 * save_company_dictionary_record ends that hold. Failures are shown here, so callers only decide
 * where the form goes next.
 */
#include "compsetup/dialogue.h"

#include <tuple>

#include "core/dictionary/company_dictionary.h"
#include "core/dictionary/current_company.h"
#include "terminal/screen/output.h"

namespace korvo {

bool hold_company_dictionary(const CompanyId& id, OpenFile& file, CompanyRecord& record) {
  const Result opened = open_record_file(company_dictionary_file(id), OpenMode::exclusive, file);
  // The insert is chosen from the result of opening; a failed read replaces only the result and is
  // shown with the same insert.
  CompanyFailure failure = company_failure(id, opened);
  if (opened == Result::ok) failure.result = read_record(record, kCompanyRecordNumber, file);
  if (failure.result != Result::ok) {
    file.reset();
    show_error(failure.result, failure.insert);
    return false;
  }
  print_at(kCompanyNameRow, kSelectionColumn, Attr::high, "%-30.30s", record.name);
  return true;
}

bool hold_file_dictionary(const CompanyId& id, OpenFile& file, FileDictionary& dictionary) {
  const Result result = open_file_dictionary(id, OpenMode::exclusive, file, dictionary);
  return show_error(result, file_dictionary_file(id).name) == Result::ok;
}

void save_company_dictionary_record(const CompanyId& id, ByteView record, int32_t number,
                                    OpenFile& file) {
  Result result = write_record(record, number, file);
  // Syncing follows only a good write, so the first failure is the one shown.
  if (result == Result::ok) result = sync_record_file(file);
  file.reset();
  show_error(result, company_dictionary_file(id).name);
}

void work_with_company(const CompanyId& id) { std::ignore = set_current_company(id); }

Step folder_step(std::string& folder, const FolderStep& step) {
  // This lambda outlives the call inside the returned step. It copies `step` but refers to
  // `folder`, so the caller's string must live as long as the form.
  const auto accept = [&folder, step] {
    const auto usable = usable_folder(folder, step.probe_name);
    if (!usable) return reject(step.refusal);
    folder = *usable;
    print_at(step.field.row, step.field.col, Attr::high, "%-*s", step.field.length, folder);
    return step.accept ? step.accept() : Move::next();
  };
  return field_step(
      folder,
      {.field = step.field, .topic = step.topic, .accept = accept, .on_back = step.on_back});
}

}  // namespace korvo
