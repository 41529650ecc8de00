/*
 * Opens the sorted work file and tells whether it can still be used. Opening first checks the
 * header in record 0 against the file's size, then reads the records for their order and compares
 * them as a set with what the details pack to now. The layout in the WorkRecords must be loaded
 * before that, since it gives the record length.
 */
#include "filemaint/relink/work_file.h"

#include <tuple>

#include "core/file_names.h"
#include "core/process/reporting.h"

namespace korvo {
namespace {

/// Added up over a set of records, it does not depend on their order.
size_t digest_of(ByteView record) { return std::hash<std::string_view>()(as_text(record)); }

}  // namespace

Result report_work_file(Result result) {
  if (result == Result::ok) return result;
  return show_error(result, console_work_file(kUtilities).name);
}

// A work file that stays behind is overwritten by the next.
SortedWorkFile::~SortedWorkFile() { std::ignore = delete_record_file(file_); }

RelinkEnd SortedWorkFile::open(const std::string& path) {
  const Result result = read_header(path);
  // An unfinished file comes back as end_of_file too; neither case is shown, as it only means that
  // the file is out of date.
  if (result == Result::not_found || result == Result::end_of_file) return RelinkEnd::out_of_date;
  return report_work_file(result) == Result::ok ? compare_with_details() : RelinkEnd::failed;
}

Result SortedWorkFile::read_header(const std::string& path) {
  int64_t size = 0;
  Result result = open_record_file(path, OpenMode::exclusive, file_);
  if (result == Result::ok) result = read_record(header_, 0, file_);
  if (result == Result::ok) result = record_file_size(size, file_);
  if (result != Result::ok) return result;

  // Record 0 is the header, so 220 bytes at a length of 20 hold 11 - 1 = 10 records; an empty file
  // gives 0, not -1.
  const int64_t held = std::max<int64_t>(size / int64_t(records_.record_length()) - 1, 0);
  const bool is_complete = header_.mark == RelinkWorkHeader::kComplete && count() == held;
  return is_complete ? Result::ok : Result::end_of_file;
}

RelinkEnd SortedWorkFile::compare_with_details() const {
  size_t difference = 0;
  bool in_order = true;
  std::vector<Byte> previous(records_.record_length());
  Result result = for_each_record([&](int32_t, ByteView record) {
    // The zeros in previous come before the first record, whose link number is at least 1; equal
    // neighbours count as out of order.
    in_order = in_order && compare_bytes(previous, record) < 0;
    copy_bytes(record, previous);
    // Unsigned sums wrap, so the same records added here and subtracted below end at 0 in
    // whichever order they come.
    difference += digest_of(record);
    return Result::ok;
  });

  std::vector<int32_t> orphans;
  const auto subtract = [&](ByteView record) {
    difference -= digest_of(record);
    return Result::ok;
  };
  if (result == Result::ok) result = records_.pack_details(subtract, orphans);
  if (result != Result::ok) return RelinkEnd::failed;
  return in_order && difference == 0 && orphans.empty() ? RelinkEnd::done : RelinkEnd::out_of_date;
}

Result SortedWorkFile::for_each_record(
    const std::function<Result(int32_t, ByteView)>& visit) const {
  // One buffer serves all the visits, so a visit has to copy what it wants to keep.
  const HeapBlock record(records_.record_length(), Location::program);
  for (int32_t number = 1; number <= count(); ++number) {
    Result result = report_work_file(read_record(record.bytes(), number, file_));
    if (result == Result::ok) result = visit(number, record.bytes());
    if (result != Result::ok) return result;
  }
  return Result::ok;
}

}  // namespace korvo
