// What the path table and the current-company table share: they are created when first needed,
// grow at their end, and are held exclusively only for the moment of a change.
#pragma once

#include "core/records/record_file.h"

namespace korvo {

/// `open_record_file` that sits out another station's change. A longer hold is `file_in_use`.
Result open_briefly_held_file(const std::string& name, OpenMode mode, OpenFile& file);

/// Creates a missing table, with its header. Two stations may do so at once.
Result open_or_create_table(const std::string& name, OpenMode mode, OpenFile& table);

/// Writes the record behind the last one, then the header that counts it.
Result append_table_record(ByteView record, FileHeader& header, Slot table);

}  // namespace korvo
