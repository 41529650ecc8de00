/*
 * Packs what the chains need from a detail file into a new work file, ready for sorting. The
 * detail file and its masters are opened first, the record layout is worked out from them, and the
 * details are then written as records 1 and up. On success `sort` names the file and its end; on a
 * failure it is left as it was.
 */
#include "core/file_names.h"
#include "filemaint/relink/work_file.h"

namespace korvo {
namespace {

Result write_work_records(const LinkedFiles& files, const WorkRecords& records, Slot work_file,
                          const RelinkProgress& progress, int32_t& count) {
  progress.on_pass("Build Work File For " + make_slot_data_file_name(files.detail), "Work",
                   files.detail.header().total_records);
  std::vector<int32_t> orphans;
  Result result = records.pack_details(
      [&](ByteView record) { return report_work_file(write_record(record, ++count, work_file)); },
      orphans, [&](int32_t detail) { progress.on_reach(detail); });
  if (result != Result::ok) return result;
  progress.on_pass_end();

  // The count is known once the details are packed, so the header comes last. Numbering from 1
  // left record 0 for it.
  result = write_record(RelinkWorkHeader{.count = count}, 0, work_file);
  if (result == Result::ok) result = flush_record_file(work_file);
  // Orphans go after the flush, so a failure up to that point has deleted none of them.
  return result == Result::ok ? files.detail.remove(orphans) : report_work_file(result);
}

}  // namespace

RelinkEnd build_relink_work_file(const RelinkJob& job, const RelinkProgress& progress,
                                 WholeRecordSort& sort) {
  LinkedFiles files;
  if (files.open(company_of(job), job.detail_file) != Result::ok) return RelinkEnd::not_opened;
  WorkRecords records(files);
  if (records.load_link_key_layout() != Result::ok) return RelinkEnd::failed;
  for (const FieldType type : records.unknown_types()) progress.on_unknown_type(type);

  const std::string path(job.work_file_path);
  WorkFile work_file;
  int32_t count = 0;
  if (report_work_file(work_file.create(path)) != Result::ok ||
      write_work_records(files, records, work_file, progress, count) != Result::ok ||
      report_work_file(work_file.keep().close()) != Result::ok) {
    return RelinkEnd::failed;
  }
  // Three details fill records 1 to 3, which makes `end` 4, one past the last.
  sort = {
      .file = path,
      .next_program = format_to_buffer("P%s%02d", identity().application, common().program_number),
      .end = count + 1,
      .record_length = static_cast<int>(records.record_length())};
  return RelinkEnd::done;
}

}  // namespace korvo
