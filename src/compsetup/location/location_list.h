// The list of a company's master files with their folders, five to a screen.
#pragma once

#include "core/dictionary/file_dictionary.h"

namespace korvo {

void paint_data_location_list();

/// Shows the files from place `position` of `dictionary.files` on, or from the top when none is
/// left there. Returns the place at which the list continues.
size_t show_data_location_list(const CompanyId& id, const FileDictionary& dictionary,
                               size_t position);

}  // namespace korvo
