// FR.DAT says where a company's data files are and, by its counts, where their key parts begin. One
// that comes back from a backup must be true of the files as they lie now: any of them may never be
// restored.
#pragma once

#include "core/dictionary/file_dictionary.h"

namespace korvo {

/// Carries the folders and the records built of `live` over to `restored`.
void adopt_live_files(FileDictionary& restored, const FileDictionary& live);

/// Takes the records built from the headers of the data files, but for those in `passed_over`. A
/// file that does not open is passed over too. True when a count changed.
bool measure_data_files(const CompanyId& id, FileDictionary& dictionary,
                        std::span<const int> passed_over = {});

/// The same for the file of one master, open as `file`.
bool measure_data_file(FileDictionary& dictionary, int master, Slot file);

}  // namespace korvo
