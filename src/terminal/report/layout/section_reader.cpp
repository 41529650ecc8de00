/*
 * Collects a section's heading, label columns and items, either from the sorted layout file or
 * from the table in memory. Both readers find the section's header first, then take the rows after
 * it until one belongs to another section, so the rows of a section must stand together.
 */
#include "terminal/report/layout/section_reader.h"

#include "core/process/reporting.h"
#include "core/records/search.h"

namespace korvo {
namespace {

ReportItem convert_layout_record(const LayoutRecord& record) {
  return {record.key.section, record.key.kind, record.key.line, record.key.column, record.body};
}

void add_item(const ReportItem& item, ReportSection& section) {
  if (item.kind == LayoutKind::label_columns) {
    // Label columns describe the whole row and are never placed on a line; a later record replaces
    // an earlier one.
    section.labels = item.body.as<LayoutLabelColumns>();
  } else {
    section.items.push_back(item);
  }
}

Result read_from_file(const ReportLayout& layout, int number, ReportSection& section) {
  const LayoutKey key{.program = static_cast<uint8_t>(common().program_number),
                      .format = layout.format,
                      .section = static_cast<uint8_t>(number)};
  LayoutRecord record;
  // The search key stops before the column, so the header is found whatever its column is.
  const Found header =
      search_sorted_records({.slot = layout.file,
                             .high = layout.highest_record,
                             .key = bytes_of(key).first(offsetof(LayoutKey, column)),
                             .location = Location::report_line,
                             .message = Result::item_not_found},
                            bytes_of(record));
  if (!header) return header.result;
  // Copied now, because the loop reuses `record`.
  section.heading = record.body.as<LayoutHeading>();

  // Without the line, the key matches the records on every line of the section.
  const ByteView section_key = bytes_of(key).first(offsetof(LayoutKey, line));
  // With the header at record 12 and 20 as the highest, at most records 13 to 20 are read.
  for (int32_t previous = header.record; previous < layout.highest_record; ++previous) {
    if (auto result = read_record(record, previous + 1, layout.file); result != Result::ok)
      return show_error(Location::report_line, result);
    if (compare_bytes(section_key, bytes_of(record)) != 0) break;
    add_item(convert_layout_record(record), section);
  }
  return Result::ok;
}

Result read_from_memory(const ReportLayout& layout, int number, ReportSection& section) {
  const ReportItem* header = find_format_variable(number);
  if (!header) return show_error(Location::report_line, Result::layout_section_not_found);
  section.heading = header->body.as<LayoutHeading>();

  for (const ReportItem& item : layout.items.subspan(header - layout.items.data() + 1)) {
    if (item.section != number) break;
    add_item(item, section);
  }
  return Result::ok;
}

}  // namespace

Result read_report_section(int number, ReportSection& section) {
  const ReportLayout& layout = report_layout();
  // Drops the items of an earlier read. A failure midway leaves the rows read so far in `section`.
  section = {};
  return layout.file == Slot::none ? read_from_memory(layout, number, section)
                                   : read_from_file(layout, number, section);
}

}  // namespace korvo
