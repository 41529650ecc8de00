#pragma once

#include "formedit/file/layout_file.h"

namespace korvo {

/// Stores a change and leaves through the sort program for `next_program`. Returns only after a
/// failure, which has been shown and has left the file as it was.
///
/// The job is written first, and the file is stored in order already: between the two programs
/// nobody holds it, and the sort may fail too.
Result commit_and_sort(LayoutFile& file, LayoutChange change, const std::string& next_program);

}  // namespace korvo
