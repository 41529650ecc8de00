/*
 * Translates stored records into items when a section is read, and items into new records when it
 * is saved. On the way in, texts and runs are laid into one buffer per line and cut into short
 * items, while a field keeps the number of its record. On the way out, a line's short items are
 * joined again, long runs are taken out first and the remainder becomes text records. The field
 * numbers hold good only for the file contents they were read from.
 */
#include "formedit/section/line_records.h"

#include "core/base/text.h"

namespace korvo {
namespace {

constexpr int kLongestRecordText = decltype(LayoutText::text)::kCapacity;

LayoutKey key_at(LayoutKey section, LayoutKind kind, LayoutPlace place) {
  section.line = place.line;
  section.kind = kind;
  section.column = place.column;
  return section;
}

std::string text_of(const LayoutRecord& record) {
  if (record.key.kind == LayoutKind::text) return std::string(record.body.as<LayoutText>().text);
  const auto run = record.body.as<LayoutRun>();
  return repeat_char(run.character, run.last_column - record.key.column + 1);
}

LayoutItem field_item(const LayoutRecord& record, int32_t number) {
  const auto field = record.body.as<LayoutField>();
  return LayoutItem::of_field({record.key.line, record.key.column}, field.width,
                              {number, field.type, field.decimals});
}

/// Takes the runs that are too long for a text record out of `text`.
void take_runs(LineBuffer& text, int line, LayoutKey section, std::vector<LayoutRecord>& records) {
  const std::string_view columns = text.view();
  for (int start = 0, end = 0; start < kLayoutExtent; start = end) {
    const char character = columns[start];
    while (end < kLayoutExtent && columns[end] == character) ++end;
    if (character == ' ' || end - start <= kLongestRecordText) continue;
    // The end counts from 0 and lies one past the run, which makes it the last column counted from
    // 1: indexes 9 to 88 give end 89, a record at column 10 and a last column of 89.
    const LayoutRun run{.line = static_cast<uint8_t>(line),
                        .last_column = static_cast<uint8_t>(end),
                        .character = character};
    records.push_back(
        {.key = key_at(section, LayoutKind::run, {line, start + 1}), .body = LayoutBody::of(run)});
    // Blanked, or pieces() would store the run a second time as text.
    text.put(start + 1, repeat_char(' ', end - start));
  }
}

void add_text(LineBuffer text, int line, LayoutKey section, std::vector<LayoutRecord>& records) {
  take_runs(text, line, section, records);
  for (const auto& piece : text.pieces(kLongestRecordText)) {
    const LayoutText body{.length = static_cast<uint8_t>(piece.text.size()), .text = piece.text};
    records.push_back({.key = key_at(section, LayoutKind::text, {line, piece.column}),
                       .body = LayoutBody::of(body)});
  }
}

LayoutRecord field_record(const LayoutItem& item, const LayoutContents& file) {
  // Starts from the stored record, so that what the item does not carry is kept. Only the width
  // and the place come from the item.
  LayoutRecord record = file.at(item.field().record);
  auto field = record.body.as<LayoutField>();
  field.width = item.width;
  record.key = key_at(record.key, LayoutKind::field, item.place());
  record.body = LayoutBody::of(field);
  return record;
}

}  // namespace

bool is_line_record(const LayoutRecord& record) {
  const LayoutKey& key = record.key;
  if (key.line < 1 || key.line > kLayoutExtent || key.column < 1) return false;
  // Normalizing finds a place for a field that lies too far to the right.
  if (key.kind == LayoutKind::field) return true;
  return (key.kind == LayoutKind::text || key.kind == LayoutKind::run) &&
         key.column <= kLayoutExtent;
}

Items items_from_records(LayoutRecords records, int32_t first_number) {
  Items items;
  int32_t number = first_number;
  for (const LayoutRecords line : group_by(records, &LayoutKey::line)) {
    LineBuffer text;
    for (const LayoutRecord& record : line) {
      if (is_line_record(record) && record.key.kind == LayoutKind::field) {
        insert_in_order(items, field_item(record, number));
      } else if (is_line_record(record)) {
        text.put(record.key.column, text_of(record));
      }
      // Skipped records count too, as the number has to match the record's position in the file.
      // The records must therefore be consecutive there.
      ++number;
    }
    set_line_text(items, line.front().key.line, text);
  }
  return items;
}

std::vector<LayoutRecord> records_from_items(ItemView items, LayoutKey section,
                                             const LayoutContents& file) {
  std::vector<LayoutRecord> records;
  for (int line = 1; line <= last_line(items); ++line)
    add_text(gather_text(items, line), line, section, records);
  for (const LayoutItem& item : items) {
    if (item.is_field()) records.push_back(field_record(item, file));
  }
  return records;
}

}  // namespace korvo
