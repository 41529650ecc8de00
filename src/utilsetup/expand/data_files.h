// What Expand and Convert make sure of before they change a file.
#pragma once

#include <functional>

#include "core/dictionary/file_dictionary.h"
#include "core/file_names.h"

namespace korvo {

/// Whether the company keeps a file for this description.
inline bool has_data_file(const FileDescription& file) {
  return file.is_data_master() && file.record.path_code != 0;
}

/// Shows its failure.
Result locate_data_file(const CompanyId& id, const FileRecord& master, FileName& name);

/// Whether every data file can be had exclusively. The first that cannot is shown; or, with
/// `list_missing`, all of them are passed to that.
Result check_company_data_files(const CompanyId& id, const FileDictionary& dictionary,
                                const std::function<void(const FileName&)>& list_missing = {});

/// The data part as its header has it, provided that the file bears this out: work that relied on
/// too small a capacity would lose the records behind it.
Result read_data_extent(const FileRecord& master, Slot file, PartExtent& extent);

/// Whether a valid key part of just this size lies there, from its header to its end record.
bool is_whole_key_part(const PartExtent& part, Slot file);

/// A part without keys, which is refused until Reorganize has filled it.
Result write_damaged_key_part(const PartExtent& part, Slot file);

}  // namespace korvo
