// From a file's field lists to the descriptors through which its records are used.
#pragma once

#include "core/dictionary/file_dictionary.h"

namespace korvo {

/// Whether every field lies within the record, the saved-key bytes and the stated field count.
bool is_usable_master(const FileDescription& master);

/// The same for a key file, whose key must fit its 80 bytes.
bool is_usable_key_file(const FileDescription& key_file, const FileDescription& master);

/// Gives `slot` the identity, the descriptors and, for a master, the buffer of a usable file.
void load_key_descriptors(FileSlot& slot, const CompanyId& id, const FileDescription& file,
                          Access access);

}  // namespace korvo
