// The lists of files that Expand and Convert leave on the screen.
#pragma once

#include "terminal/screen/output.h"

namespace korvo {

inline constexpr int kExpandConvertProgram = 10;

inline constexpr int kListHeadingRow = 6;
inline constexpr int kCurrentFileRow = 7;
inline constexpr int kListTotalColumn = 30;

/// Clears the work area below the selection.
void begin_file_list(std::string_view heading);

void show_current_file(std::string_view path);

/// The `index`-th finished file of a single company, counted from 0.
void list_finished_file(int index, std::string_view name, std::string_view word);

/// An area of an "all" run. It fills column by column and then starts over, with a gap in front of
/// the oldest entry.
class FileColumns {
 public:
  FileColumns(int first_column, int columns, std::string_view heading);

  void list_file_in_column(std::string_view name, Attr flags);

 private:
  void print_entry(std::string_view name, Attr flags) const;

  int first_column_;
  int columns_;
  int next_ = 0;
};

}  // namespace korvo
