// Binary search in a file whose records are sorted by a run of their bytes.
#pragma once

#include "core/records/record_file.h"

namespace korvo {

struct SortedSearch {
  Slot slot = Slot::none;
  int32_t low = 1;
  int32_t high = 0;
  ByteView key{};
  size_t key_offset = 0;
  Location location = Location::program;  ///< Of a read failure, which is always shown.
  Result message = Result::ok;            ///< Shown when the key is not there.
};

struct [[nodiscard]] Found {
  Result result = Result::key_not_found;  ///< `ok`, `key_not_found` or the failure of a read.
  int32_t record = 0;

  explicit operator bool() const { return result == Result::ok; }
};

/// Any record with the key, which is left in `buffer`. Free records are passed over.
Found search_sorted_records(const SortedSearch& search, Bytes buffer);

/// The first of the records with the key.
Found find_first_record_by_key(const SortedSearch& search, Bytes buffer);

}  // namespace korvo
