// Laying out the parts of a combined file: a header, the records, a free record and an end record.
#pragma once

#include "core/records/record_file.h"

namespace korvo {

/// Where a part lies in its file.
struct PartExtent {
  int64_t base = 0;
  int record_length = 0;
  int32_t records = 0;

  int64_t offset_of(int64_t record) const { return base + record * record_length; }

  /// The base of the next part.
  int64_t end() const { return base + part_size(records, record_length); }
};

/// Writes records `first` to `last` of the part as free records, in long runs.
Result write_free_records(const PartExtent& part, int64_t first, int64_t last, Slot slot);

/// Writes the free record and the end record behind the part's last record. An end record that does
/// not read back as written is `disk_full`.
Result write_part_end(const PartExtent& part, Slot slot);

/// The whole of a new part. Its record 0 is `header`, with zeros behind it.
Result write_empty_part(const PartExtent& part, ByteView header, Slot slot);

/// Whether the part's end record is where it belongs. Bytes that cannot be read are none.
bool end_record_stands(const PartExtent& part, Slot slot);

/// The same for the header, valid or damaged, of a key part with this node size. It tells where a
/// data part ends that has lost its end record.
bool key_header_stands_at(int64_t offset, int node_size, Slot slot);

/// Changes nothing else in the key part's header.
Result set_key_state(const PartExtent& part, KeyState state, Slot slot);

struct FilePosition {
  Slot slot = Slot::none;
  int64_t offset = 0;
};

/// In long runs, the last run first, so that a part can be moved further into its own file.
Result copy_file_bytes(FilePosition from, FilePosition to, int64_t length);

}  // namespace korvo
