// Between a section's items and the records of its lines.
#pragma once

#include "formedit/file/layout_contents.h"
#include "formedit/section/items.h"

namespace korvo {

/// A text, a run or a field with a place in the layout. The editor shows no other record, and
/// therefore replaces no other.
bool is_line_record(const LayoutRecord& record);

/// `first_number` is the number of the first of `records` in its file.
Items items_from_records(LayoutRecords records, int32_t first_number);

/// `section` is the key of the section's header, and `file` holds the records of the fields.
std::vector<LayoutRecord> records_from_items(ItemView items, LayoutKey section,
                                             const LayoutContents& file);

}  // namespace korvo
