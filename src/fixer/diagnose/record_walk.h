// Walking a data part to its real end, when neither its header nor its end marker can be trusted.
#pragma once

#include "core/dictionary/file_dictionary.h"

namespace korvo::fixer {

enum class Place {
  free_record,
  live_record,
  end_marker,
  no_end_marker,  ///< The data part is over all the same: the file ends, or its key parts begin.
};

class RecordWalk {
 public:
  /// `stated` is the capacity by the master's header.
  Result begin(Slot master, int32_t stated, FileDictionary& dictionary);

  /// Reads `record`, the one after the last, into the master's buffer and tells what it is.
  Result step(int32_t record, bool follows_free_record, Place& place);

 private:
  Result tail_of_file(int32_t record, Place& place) const;

  Slot master_ = Slot::none;
  int32_t stated_ = 0;
  int node_size_ = 0;  ///< Of the first key part; 0 without keys.
  bool stated_is_confirmed_ = false;
  bool keys_are_next_ = false;
};

}  // namespace korvo::fixer
