/*
 * Keeps layout records in byte order and looks them up by the leading bytes of their keys. The
 * search relies on the order that arrange makes, so records added by append need arrange before
 * the next lookup.
 */
#include "formedit/file/layout_contents.h"

namespace korvo {

// Groups only neighbours: parts 1, 1, 2, 1 give three groups.
std::vector<LayoutRecords> group_by(LayoutRecords records, uint8_t LayoutKey::*part) {
  std::vector<LayoutRecords> groups;
  while (!records.empty()) {
    const auto end = std::ranges::find_if(records, [&](const LayoutRecord& record) {
      return record.key.*part != records.front().key.*part;
    });
    groups.emplace_back(records.begin(), end);
    records = {end, records.end()};
  }
  return groups;
}

LayoutRecords LayoutContents::with_key(std::initializer_list<int> key) const {
  const std::vector<Byte> prefix(key.begin(), key.end());
  const auto order = [&](const LayoutRecord& record) {
    return compare_bytes(prefix, bytes_of(record));
  };
  // The bounds are the first record not below the prefix and the first above it; they meet when
  // nothing matches.
  return {
      std::ranges::partition_point(records, [&](const auto& each) { return order(each) > 0; }),
      std::ranges::partition_point(records, [&](const auto& each) { return order(each) >= 0; })};
}

void LayoutContents::append(const LayoutRecord& record) {
  records.push_back(record);
  if (!spare.empty()) spare.erase(spare.begin());
}

void LayoutContents::arrange() {
  std::ranges::sort(records, [](const LayoutRecord& a, const LayoutRecord& b) {
    return compare_bytes(bytes_of(a), bytes_of(b)) < 0;
  });
  // Everything from the first free record on becomes spare, which relies on free records sorting
  // last.
  const auto first_free = std::ranges::find_if(records, is_free);
  spare.insert(spare.begin(), first_free, records.end());
  records.erase(first_free, records.end());
  header.counts = FileHeader::full(end() - 1);
}

}  // namespace korvo
