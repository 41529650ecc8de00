// From a file's field lists to the descriptors through which its records are used.
#pragma once

#include "core/dictionary/file_dictionary.h"

namespace korvo {

/// Whether every field lies within the record, the saved-key bytes and the stated field count.
bool is_usable_master(const FileDescription& master);

/// The same for a key file, whose key must fit its 80 bytes.
bool is_usable_key_file(const FileDescription& key_file, const FileDescription& master);

/// Whether a master and its key files, as `parts_of` lists them, describe a file that can be
/// written and then used.
Result check_parts(std::span<FileDescription* const> parts);

/// Gives `slot` the identity, the descriptors and, for a master, the buffer of a usable file.
void load_key_descriptors(FileSlot& slot, const CompanyId& id, const FileDescription& file,
                          Access access);

}  // namespace korvo
