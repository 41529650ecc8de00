// Reading the sorted work file.
#pragma once

#include "filemaint/relink/relink_engine.h"
#include "filemaint/relink/work_records.h"

namespace korvo {

/// Shows `result` with the work file's name.
Result report_work_file(Result result);

/// Deleted when it goes out of scope.
class SortedWorkFile {
 public:
  explicit SortedWorkFile(const WorkRecords& records) : records_(records) {}
  SortedWorkFile(const SortedWorkFile&) = delete;
  SortedWorkFile& operator=(const SortedWorkFile&) = delete;
  ~SortedWorkFile();

  /// `out_of_date` unless the file is complete, in order, and holds just the records that the
  /// details would give now: other stations were free to change them during the sort.
  RelinkEnd open(const std::string& path);

  int32_t count() const { return header_.count; }

  /// Until a visit fails. A failure to read is shown.
  Result for_each_record(const std::function<Result(int32_t, ByteView)>& visit) const;

 private:
  Result read_header(const std::string& path);
  RelinkEnd compare_with_details() const;

  const WorkRecords& records_;
  OpenFile file_;
  RelinkWorkHeader header_;
};

}  // namespace korvo
