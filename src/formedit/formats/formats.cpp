/*
 * Builds changed copies of a layout file's contents and leaves the storing to the caller. Lookups
 * go through with_key, which needs arranged contents, so the functions that change records search
 * the unchanged input and write to the copy. Copied records are put at the end and deleted ones
 * only marked free; the order is restored when the contents are next arranged.
 */
#include "formedit/formats/formats.h"

namespace korvo {
namespace {

void set_counts(LayoutRecord& header, size_t records, LayoutRecords counted) {
  // The heading is taken out by value, so it has to be put back into the body for the new counts
  // to stay.
  LayoutHeading heading = heading_of(header);
  heading.record_count = static_cast<int16_t>(records);
  heading.variable_count = static_cast<int16_t>(std::ranges::count_if(counted, is_variable));
  header.body = LayoutBody::of(heading);
}

}  // namespace

int count_formats(const LayoutContents& file, int program) {
  return static_cast<int>(std::ranges::count_if(file.with_key({program}), is_format_header));
}

int next_format_number(const LayoutContents& file, int program) {
  const LayoutRecords records = file.with_key({program});
  // The records are sorted by key, so the last one has the highest format: formats 1 and 3 give 4,
  // and the gap at 2 is not filled.
  return records.empty() ? 1 : records.back().key.format + 1;
}

LayoutContents all_formats_of(const LayoutContents& master) {
  return {master.header, master.records};
}

LayoutContents single_format_of(const LayoutContents& master, int program, int format) {
  const LayoutRecords records = master.with_key({program, format});
  LayoutContents file{master.header, {records.begin(), records.end()}};
  make_free_record(bytes_of(file.spare.emplace_back()));
  return file;
}

LayoutChange with_format_copied(const LayoutContents& destination, LayoutRecords format,
                                std::string_view description, const RecordProgress& progress) {
  const int program = format.front().key.program;
  const int number = next_format_number(destination, program);
  const LayoutRecords others = destination.with_key({program});
  // A program new to the destination has no first record to name, so the whole file counts as
  // movable.
  LayoutChange change{destination, others.empty() ? 1 : destination.number_of(others.front())};
  int count = 0;
  // Each record is a copy and is appended to the changed contents, so format may be a part of
  // destination itself.
  for (LayoutRecord record : format) {
    record.key.format = number;
    if (is_format_header(record)) {
      LayoutHeading heading = heading_of(record);
      heading.description = description;
      record.body = LayoutBody::of(heading);
    }
    change.contents.append(record);
    progress(++count);
  }
  return change;
}

LayoutChange with_format_deleted(const LayoutContents& file, LayoutRecords format) {
  const LayoutKey deleted = format.front().key;
  LayoutChange change{file, file.number_of(format.front())};
  for (const LayoutRecord& record : file.with_key({deleted.program})) {
    // Numbers agree between file and its copy, as nothing is inserted or taken out here. Deleting
    // format 2 of 4 marks its records free and turns 3 into 2 and 4 into 3.
    const int32_t number = file.number_of(record);
    if (record.key.format == deleted.format) change.contents.mark_free(number);
    if (record.key.format > deleted.format) --change.contents.at(number).key.format;
  }
  return change;
}

LayoutContents with_counts_linked(const LayoutContents& file, const RecordProgress& progress) {
  LayoutContents linked = file;
  for (const LayoutRecord& record : file.records) {
    const LayoutKey& key = record.key;
    const int32_t number = file.number_of(record);
    if (is_format_header(record)) {
      // The format's own header is counted too: with two section headers and five fields, three of
      // them variables, it gets 8 records and 3 variables.
      const LayoutRecords format = file.with_key({key.program, key.format});
      set_counts(linked.at(number), format.size(), format);
    } else if (is_section_header(record)) {
      set_counts(linked.at(number), 0, file.with_key({key.program, key.format, key.section}));
    }
    progress(number);
  }
  return linked;
}

}  // namespace korvo
