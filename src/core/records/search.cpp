/*
 * Finds a record by its key through binary search, reading one record at a time into the caller's
 * buffer. Free records can lie anywhere among the sorted ones, so each probe slides upwards to a
 * record in use before it compares. The search for the first match starts from any match and walks
 * back.
 */
#include "core/records/search.h"

#include "core/process/reporting.h"

namespace korvo {
namespace {

int compare_key(const SortedSearch& search, ByteView record) {
  return compare_bytes(search.key, record.subspan(search.key_offset));
}

Result read_or_report(const SortedSearch& search, int64_t record, Bytes buffer) {
  return show_error(search.location,
                    read_record(buffer, static_cast<int32_t>(record), search.slot));
}

}  // namespace

Found search_sorted_records(const SortedSearch& search, Bytes buffer) {
  // In 64 bits the sum of two large record numbers cannot overflow: 2,000,000,000 twice gives
  // 4,000,000,000, too much for 32 bits.
  int64_t low = search.low;
  int64_t high = search.high;
  while (low <= high) {
    const int64_t middle = (low + high) / 2;
    // With records 1 to 10, the middle is 5; if 5 and 6 are free, 7 is compared. A smaller key
    // sets `high` to 4, since 5 and 6 hold nothing, and a larger one sets `low` to 8.
    int64_t probe = middle;
    for (; probe <= high; ++probe) {
      if (auto result = read_or_report(search, probe, buffer); result != Result::ok)
        return {result};
      if (!has_free_mark(buffer)) break;
    }
    // With nothing but free records from the middle on, the key can only lie below it.
    const int order = probe <= high ? compare_key(search, buffer) : -1;
    if (order == 0) return {Result::ok, static_cast<int32_t>(probe)};
    if (order < 0) high = middle - 1;
    if (order > 0) low = probe + 1;
  }
  show_error(search.location, search.message);
  return {};
}

Found find_first_record_by_key(const SortedSearch& search, Bytes buffer) {
  Found first = search_sorted_records(search, buffer);
  if (!first) return first;
  for (int32_t record = first.record - 1; record >= 1; --record) {
    if (auto result = read_or_report(search, record, buffer); result != Result::ok) return {result};
    if (has_free_mark(buffer)) continue;
    if (compare_key(search, buffer) != 0) break;
    first.record = record;
  }
  // The walk back leaves a neighbour's bytes in the buffer, so the record found is read again.
  return {read_or_report(search, first.record, buffer), first.record};
}

}  // namespace korvo
