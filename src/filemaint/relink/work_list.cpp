/*
 * Keeps the console's list of relink jobs in a file, so that a run can be taken up again where it
 * stopped. The selection is spread into companies and applications, each of their detail files
 * becomes one job, and an end record closes the list. A reader calls first_pending first: it opens
 * the file and leaves position_ at the job it returns, and the calls that rewrite or note a job
 * work from that place. A job begun again is noted by a copy of it behind the end record, where
 * the search for pending jobs does not reach.
 */
#include "filemaint/relink/work_list.h"

#include <tuple>

#include "core/dictionary/file_dictionary.h"
#include "core/dictionary/path_table.h"
#include "core/file_names.h"
#include "core/folders.h"
#include "core/process/reporting.h"
#include "runtime/selection.h"

namespace korvo {
namespace {

constexpr std::string_view kAnyApplication = "????";

Reported report(Result result) { return show_error(result, relink_work_list_file().name); }

/// A search of the dictionaries that fails is shown, and then none is selected.
std::vector<CompanyId> list_selected(const CompanyId& wanted) {
  using Names = std::vector<std::string>;
  // Each half of the id widens on its own: ALL with company 00 searches for both, while a single
  // application with a single company gives that pair without a search.
  const bool all_applications = wanted.application == kAllApplications;
  std::vector<CompanyId> selected;
  for (const std::string& company :
       wanted.is_master() ? list_companies(kAnyApplication) : Names{wanted.company}) {
    for (const std::string& application : all_applications
                                              ? list_company_applications(company, kAnyApplication)
                                              : Names{wanted.application}) {
      selected.push_back({application, company});
    }
  }
  return selected;
}

/// Nothing for a company that is left out. One that lacks the application is not worth a message.
std::optional<std::string> find_work_folder(const CompanyId& id) {
  OpenFile file;
  FileDictionary dictionary;
  const Result result = open_file_dictionary(id, OpenMode::exclusive, file, dictionary);
  file.reset();
  if (result != Result::ok) {
    if (result != Result::not_found) show_error(result, file_dictionary_file(id).name);
    // The empty optional leaves the company out, whereas an empty folder name still gives jobs.
    return std::nullopt;
  }
  std::string folder;
  if (const FileDescription* work = dictionary.find(kWorkFolderFile))
    std::ignore = read_path_table_entry(work->record.path_code, folder);  // Else the current one.
  return folder;
}

std::vector<RelinkJob> plan_jobs(const RelinkSelection& selection) {
  std::vector<RelinkJob> jobs;
  for (const CompanyId& id : list_selected(selection.id)) {
    const LinkRows rows = find_link_rows(id.application, selection.detail_file);
    const auto folder = rows.empty() ? std::nullopt : find_work_folder(id);
    common().message_shown = false;  // The next company's failure is news too.
    if (!folder) continue;
    for (const LinkRow& row : rows) {
      // A detail file has one row for each link but needs one job, so only its first row counts.
      if (row.link_number != 1) continue;
      jobs.push_back({.application = {id.application},
                      .company = {id.company},
                      .detail_file = static_cast<uint8_t>(row.detail_file),
                      .work_file_path = {console_work_file(kUtilities, *folder).path()}});
    }
  }
  return jobs;
}

/// The file that a job names is overwritten and deleted, so it must be the work file.
bool is_sound(const RelinkJob& job) {
  return job.detail_file != kAllDetailFiles &&
         !find_link_rows(job.application, job.detail_file).empty() &&
         is_valid_company(job.company, CompanyRule::not_master) &&
         job.work_file_path.view().ends_with(console_work_file(kUtilities).name);
}

}  // namespace

Result build_relink_work_list(const RelinkSelection& selection) {
  std::vector<RelinkJob> jobs = plan_jobs(selection);
  jobs.push_back({.application = {RelinkJob::kEnd}});

  OpenFile file;
  Result result = create_record_file(relink_work_list_file(), CreateMode::overwrite, file);
  for (int32_t number = 0; result == Result::ok && number < std::ssize(jobs); ++number)
    result = write_record(jobs[number], number, file);
  return report(result == Result::ok ? sync_record_file(file) : result);
}

std::optional<RelinkJob> WorkList::first_pending() {
  Result result = open_record_file(relink_work_list_file(), OpenMode::exclusive, file_);
  if (result == Result::not_found) return std::nullopt;

  RelinkJob job;
  for (position_ = 0; result == Result::ok; ++position_) {
    result = read_record(job, position_, file_);
    // Leaving by break keeps the result: ok stands for the end record, end_of_file for a list that
    // has lost it.
    if (result != Result::ok || job.application == RelinkJob::kEnd) break;
    if (job.detail_file == RelinkJob::kDone) continue;
    if (is_sound(job)) return job;
    remove();
    // Ends the loop and has the damaged list reported below, after it has been deleted.
    result = Result::io_error;
  }
  if (result == Result::ok || result == Result::end_of_file) {
    remove();
  } else {
    report(result);
  }
  return std::nullopt;
}

Result WorkList::rewrite(const RelinkJob& job) {
  const Result result = write_record(job, position_, file_);
  return report(result == Result::ok ? sync_record_file(file_) : result);
}

bool WorkList::was_begun_again(const RelinkJob& job) {
  int32_t end = 0;
  bool has_end_record = false;
  RelinkJob copy;
  // With the job at 2 and the end record at 5, the note is record 6. A list without an end record
  // has no note, as note_begun_again writes that record first, and a failed read counts as no
  // note.
  return find_end(end, has_end_record) == Result::ok && has_end_record &&
         read_record(copy, end + 1, file_) == Result::ok &&
         std::ranges::equal(bytes_of(copy), bytes_of(job));
}

Result WorkList::note_begun_again(const RelinkJob& job) {
  int32_t end = 0;
  bool has_end_record = false;
  Result result = find_end(end, has_end_record);
  // A lost end record is put back first, since the search for jobs stops there and so does not
  // take the note for one.
  if (result == Result::ok && !has_end_record)
    result = write_record(RelinkJob{.application = {RelinkJob::kEnd}}, end, file_);
  if (result == Result::ok) result = write_record(job, end + 1, file_);
  return report(result == Result::ok ? sync_record_file(file_) : result);
}

void WorkList::remove() { report(delete_record_file(file_)); }

Result WorkList::find_end(int32_t& end, bool& has_end_record) {
  RelinkJob record;
  // The search starts behind the current job; at the end of the file, end is the number of the
  // first record that is not there.
  for (end = position_ + 1;; ++end) {
    const Result result = read_record(record, end, file_);
    has_end_record = result == Result::ok && record.application == RelinkJob::kEnd;
    if (result == Result::end_of_file || has_end_record) return Result::ok;
    if (result != Result::ok) return result;
  }
}

}  // namespace korvo
