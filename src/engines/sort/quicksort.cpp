#include "engines/sort/quicksort.h"

#include <utility>

namespace korvo {
namespace {

/// Elements `low` to `high`, both included.
struct Part {
  int low = 0;
  int high = 0;

  int size() const { return high - low + 1; }
};

/// The smaller part is sorted first, so this many waiting parts suffice for 65,536 elements.
constexpr size_t kMostWaitingParts = 16;

std::pair<Part, Part> partition(Part part, Bytes elements, size_t size, const SortKey& key) {
  const auto at = [&](int index) { return elements.subspan(index * size, size); };
  int pivot = part.low + (part.high - part.low) / 2;
  int up = part.low;
  int down = part.high;
  while (up <= down) {
    while (key.compare_sort_keys(at(up), at(pivot)) < 0) ++up;
    while (key.compare_sort_keys(at(pivot), at(down)) < 0) --down;
    if (up > down) break;
    if (up < down) swap_bytes(at(up), at(down));
    if (pivot == up || pivot == down) pivot = up + down - pivot;
    ++up;
    --down;
  }
  return {{part.low, down}, {up, part.high}};
}

}  // namespace

void quicksort_elements(Bytes elements, size_t element_size, const SortKey& key) {
  std::array<Part, kMostWaitingParts> waiting{{{0, int(elements.size() / element_size) - 1}}};
  for (size_t count = 1; count > 0;) {
    for (Part part = waiting[--count]; part.size() > 1;) {
      auto [smaller, larger] = partition(part, elements, element_size, key);
      if (smaller.size() > larger.size()) std::swap(smaller, larger);
      if (larger.size() > 1) waiting[count++] = larger;
      part = smaller;
    }
  }
}

}  // namespace korvo
