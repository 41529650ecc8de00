/*
 * Walks the selected companies and, in each, the masters in the order of their records in FR.DAT.
 * For each master it gathers a MasterJob, recounts the data part and then rebuilds the key parts
 * from it. The jobs of a company share one dictionary and one exclusively held FR.DAT, and
 * set_records_built keeps the two in step.
 */
#include "engines/reorganize/reorganize.h"

#include "core/dictionary/field_table.h"
#include "core/dictionary/path_table.h"
#include "engines/reorganize/master.h"
#include "runtime/selection.h"

namespace korvo {
namespace {

// Takes the job by value to fill in its folders, while the dictionary behind it stays the shared
// one.
Result reorganize_master(MasterJob job) {
  if (auto result = check_parts(job.parts); result != Result::ok)
    return show_error(result, file_dictionary_file(job.id).name);
  // The folders must be complete before the recount, because data_name() uses the first of them
  // and the key columns pair them with the parts by index.
  for (const FileDescription* part : job.parts) {
    const Result result = read_path_table_entry(part->record.path_code, job.folders.emplace_back());
    if (result != Result::ok) return show_error(result, path_table_file().name);
  }
  int32_t records_in_use = 0;
  // Must come before the rebuild, which takes its capacity from the corrected records_built.
  if (auto result = recount_master(job, records_in_use); result != Result::ok) return result;
  return rebuild_key_parts(job, records_in_use);
}

// Null when no file is described at this record, when it has no key parts, or when another master
// was selected.
const FileDescription* selected_master_at(int32_t record, const FileDictionary& dictionary,
                                          int selected) {
  const auto file = std::ranges::find(dictionary.files, record, &FileDescription::record_number);
  if (file == dictionary.files.end() || !file->has_key_parts()) return nullptr;
  return selected == kEveryMaster || selected == file->number() ? &*file : nullptr;
}

/// The first master that fails ends the work on its company.
Result reorganize_company(const CompanyId& id, const ReorganizeSelection& selection,
                          const ReorganizeProgress& progress) {
  OpenFile file;
  FileDictionary dictionary;
  Result result = open_file_dictionary(id, OpenMode::exclusive, file, dictionary);
  if (result == Result::not_found) return Result::ok;  // The company lacks this application.
  progress.on_company(id);
  show_error(result, file_dictionary_file(id).path());

  const int32_t last = dictionary.header.counts.highest_used;
  // A failed opening skips the loop but still reaches on_company_end. With no records in use it
  // does not run, so `last` is never a divisor of zero.
  for (int32_t record = 1; record <= last && result == Result::ok; ++record) {
    progress.on_reach(static_cast<double>(record) / last);
    if (const FileDescription* master = selected_master_at(record, dictionary, selection.file)) {
      result = reorganize_master({id,
                                  dictionary,
                                  file,
                                  dictionary.parts_of(master->number()),
                                  {},
                                  selection.batch_size,
                                  progress});
    }
  }
  progress.on_company_end();
  return result;
}

}  // namespace

Result MasterJob::set_records_built(FileDescription& part, int32_t records) const {
  // An unchanged size costs no write.
  if (part.record.records_built == records) return Result::ok;
  part.record.records_built = records;
  Result result = write_file_record(part, dictionary_file);
  if (result == Result::ok) result = sync_record_file(dictionary_file);
  return show_error(result, file_dictionary_file(id).name);
}

Result reorganize_files(const ReorganizeSelection& selection, const ReorganizeProgress& progress) {
  Result first_failure = Result::ok;
  for (const CompanyId& id : list_selected_companies(selection.id)) {
    const Result result = reorganize_company(id, selection, progress);
    // A failing company does not stop the others, and the first failure is what the caller gets.
    // Only no_room_for_keys ends the whole run.
    if (first_failure == Result::ok) first_failure = result;
    if (result == Result::no_room_for_keys) break;
  }
  return first_failure;
}

}  // namespace korvo
