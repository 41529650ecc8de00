// FR.DAT says where a company's data files are and, by its counts, where their key parts begin. One
// that comes back from a backup must be true of the files as they lie now: any of them may never be
// restored.
#pragma once

#include "core/dictionary/file_dictionary.h"

namespace korvo {

/// Whether `restored` gives every data file of `live` the same records, fields and keys.
bool describes_same_layouts(const FileDictionary& restored, const FileDictionary& live);

/// Carries the folders and the records built of `live` over to `restored`.
void adopt_live_files(FileDictionary& restored, const FileDictionary& live);

/// Takes the records built from the headers of the data files. A file that does not open is passed
/// over. True when a count changed.
bool measure_data_files(const CompanyId& id, FileDictionary& dictionary);

}  // namespace korvo
