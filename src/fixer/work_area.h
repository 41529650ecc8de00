// The lower part of the fixer's screen, where each mode shows its work.
#pragma once

#include "fixer/data_files.h"
#include "terminal/screen/output.h"

namespace korvo::fixer {

inline constexpr int kHeadingRow = 7;
inline constexpr int kCurrentFileRow = 8;
inline constexpr int kFirstListRow = 9;
inline constexpr int kStatusRow = kLastWorkRow;

inline void clear_work_lines() { clear_lines(kHeadingRow, kLastWorkRow); }

void show_current_file(const CompanyId& id, int file);
/// Names the step that begins now, and is on the screen before the step takes its time.
void show_status(std::string_view text);
inline constexpr std::string_view kUpdatingDictionary = "Updating FR File.";

/// Whatever message stood before. False, with nothing shown, for a success.
bool show_failure(const Outcome& outcome);

/// The files that have been dealt with, column by column.
class FileList {
 public:
  void add(std::string_view text);

 private:
  int count_ = 0;
};

}  // namespace korvo::fixer
