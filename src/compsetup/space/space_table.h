// The table of Disk Space Usage, four files to a page.
#pragma once

#include "compsetup/space/space_rows.h"

namespace korvo {

/// The table, empty.
void paint_disk_space_columns();

/// Shows the masters from place `first` on. Returns where the next page starts: after the last
/// page, at the top again.
size_t show_disk_space_page(const DiskSpace& space, size_t first);

}  // namespace korvo
