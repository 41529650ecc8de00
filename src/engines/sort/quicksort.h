#pragma once

#include "engines/sort/sort_key.h"

namespace korvo {

/// Sorts the elements of `element_size` bytes that fill `elements`, in place. Equal keys come out
/// in any order.
void quicksort_elements(Bytes elements, size_t element_size, const SortKey& key);

}  // namespace korvo
