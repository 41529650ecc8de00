// Work on whole formats: each takes a file's contents and gives them back changed.
#pragma once

#include <functional>

#include "formedit/file/layout_contents.h"

namespace korvo {

inline constexpr int kHighestFormat = 128;

/// Is told how many records have been dealt with, after each.
using RecordProgress = std::function<void(int count)>;

int count_formats(const LayoutContents& file, int program);

/// One above the program's highest, which may be more than `kHighestFormat`.
int next_format_number(const LayoutContents& file, int program);

/// A new company file with all of the master's formats.
LayoutContents all_formats_of(const LayoutContents& master);

/// A new company file with only this one, if the master has it.
LayoutContents single_format_of(const LayoutContents& master, int program, int format);

/// Adds the records of `format` to `destination` as the next format of their program.
LayoutChange with_format_copied(const LayoutContents& destination, LayoutRecords format,
                                std::string_view description, const RecordProgress& progress);

/// `format` is a part of `file`. The program's later formats move up by one.
LayoutChange with_format_deleted(const LayoutContents& file, LayoutRecords format);

/// Linking: every format and section header with its counts made right.
LayoutContents with_counts_linked(const LayoutContents& file, const RecordProgress& progress);

}  // namespace korvo
