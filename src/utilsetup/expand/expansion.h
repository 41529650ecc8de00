// Growing a data file in place, to the sizes that FR.DAT asks for.
#pragma once

#include "utilsetup/expand/data_files.h"

namespace korvo {

inline bool wants_expansion(const FileDescription& file) {
  return has_data_file(file) && file.record.records_wanted > file.record.records_built;
}

/// No part shrinks. A lack of room is found before anything changes; wherever else the work stops,
/// every record is still there, and the file still wants expanding: this run again finishes it,
/// and Reorganize then rebuilds its keys. Shows its failure.
Result expand_data_file(
    const CompanyId& id, int file,
    const std::function<void(const FileName&)>& on_start = [](const FileName&) {});

}  // namespace korvo
