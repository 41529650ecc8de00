// Print layout files as lines of text, read without the editor's code.
#pragma once

#include <utility>

#include "compiler/compiler.h"
#include "core/layouts/print_layout.h"
#include "support/site.h"

namespace korvo::test {

using Listing = std::vector<std::string>;

/// "program.format.section", then what the record holds.
inline std::string describe(const LayoutRecord& record) {
  const auto [program, format, section, line, kind, column] = record.key;
  const std::string owner = format_to_buffer("%d.%d.%d", program, format, section);
  const std::string place = format_to_buffer("%s %d,%d", owner, line, column);
  // The body is read as both shapes before the kind is known; each result is used only under its
  // own case.
  const auto run = record.body.as<LayoutRun>();
  const auto field = record.body.as<LayoutField>();
  switch (kind) {
    case LayoutKind::header:
      return owner + " " + std::string(record.body.as<LayoutHeading>().description);
    case LayoutKind::text: return place + " " + std::string(record.body.as<LayoutText>().text);
    case LayoutKind::run: return place + format_to_buffer("-%d %c", run.last_column, run.character);
    case LayoutKind::field:
      return place + format_to_buffer(" #%d:%c%d", field.number, field.type, field.width);
    default: return owner + " labels";
  }
}

/// The live records. Fails the test unless they are sorted and counted, and nothing lives beyond.
inline std::vector<LayoutRecord> layout_records(const std::string& image) {
  constexpr size_t kLength = sizeof(LayoutRecord);
  const auto counts = load<FileHeader>(text_bytes(image));
  // With three records in use, the highest is 3, the next available 4, and both totals are 3.
  EXPECT_EQ(counts.next_available, counts.highest_used + 1);
  EXPECT_EQ(counts.total_used, counts.highest_used);
  EXPECT_EQ(counts.total_records, counts.highest_used);

  std::vector<LayoutRecord> records;
  // Record 0 is the header, so the records start at 1.
  for (size_t number = 1; number < image.size() / kLength; ++number) {
    const std::string bytes = image.substr(number * kLength, kLength);
    const bool is_live = !has_free_mark(text_bytes(bytes));
    EXPECT_EQ(is_live, std::cmp_less_equal(number, counts.highest_used.value())) << number;
    // Neighbours are compared as raw bytes, free ones included, so free records must also sort
    // after the live ones; equal neighbours pass.
    EXPECT_TRUE(number == 1 || image.substr((number - 1) * kLength, kLength) <= bytes) << number;
    if (is_live) records.push_back(load<LayoutRecord>(text_bytes(bytes)));
  }
  EXPECT_EQ(std::ssize(records), counts.highest_used);
  return records;
}

/// Those of the records whose description begins with `prefix`.
inline Listing listing_of(std::span<const LayoutRecord> records, std::string_view prefix = {}) {
  Listing listing;
  for (const LayoutRecord& record : records) {
    // The prefix is plain text: "2.1." takes format 1 of program 2 alone, while "2.1" takes format
    // 10 as well. An empty prefix takes every record.
    if (describe(record).starts_with(prefix)) listing.push_back(describe(record));
  }
  return listing;
}

}  // namespace korvo::test
