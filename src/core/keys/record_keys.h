// The keys of the record in a master's buffer, and their upkeep in the master's key parts.
#pragma once

#include "core/records/slots.h"

namespace korvo {

struct Key {
  std::array<Byte, kMaxKeyLength> buffer{};
  size_t length = 0;

  ByteView bytes() const { return ByteView(buffer).first(length); }
};

enum class KeySource {
  current,  ///< The fields as they are in the buffer.
  saved,    ///< As they were last read or written.
};

/// The key file's fields, then the record number. Shows its failure.
Result build_key_from_fields(Key& key, int32_t record, Slot data_slot, Slot key_slot,
                             KeySource source = KeySource::current);

/// Into every primary and secondary key part or, after a failure, into none.
Result insert_record_keys(int32_t record, Slot slot);

/// From as many parts as possible; the result is the first failure.
Result remove_record_keys(int32_t record, Slot slot);

enum class KeyRenewal { changed, insert_all };

/// After a rewrite, in as many parts as possible; the result is the first failure.
Result renew_record_keys(int32_t record, Slot slot, KeyRenewal renewal);

}  // namespace korvo
