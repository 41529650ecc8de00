// The B-tree of a key part. Each operation holds the lock of node 0 from its start to its end.
//
// A part that is marked damaged, or whose header or nodes are impossible, is `key_part_damaged`.
// An update that fails is shown, and marks the part damaged until it is rebuilt.
#pragma once

#include "core/records/slots.h"

namespace korvo {

/// Refuses a part that is marked damaged without a message.
Result insert_index_key(ByteView key, Slot key_slot);

/// Keys of `key_length` bytes, one after another, under one lock and one header write. For
/// rebuilding: the part may be marked damaged, and stays so.
Result insert_key_batch(ByteView keys, size_t key_length, Slot key_slot);

/// A key that is not there is `key_not_found`, without a message.
Result delete_index_key(ByteView key, Slot key_slot);

/// The lowest record whose key begins with `fields`, or `key_not_found`. Shows nothing.
Result search_key_file(ByteView fields, Slot key_slot, int32_t& record);

}  // namespace korvo
