/*
 * Loads one section of a layout file, takes over edited drafts of it and works out the file
 * contents that save it. read() comes first: it finds the header records that saving writes to,
 * and fills the store. adopt() takes a draft as a whole or refuses it, and saved_into() returns a
 * changed copy, leaving the given contents and the section as they are.
 */
#include "formedit/section/section.h"

#include "formedit/section/line_records.h"

namespace korvo {

Result LayoutSection::read(const LayoutContents& file, SectionId id) {
  id_ = id;
  if (auto result = read_headers(file); result != Result::ok) return result;
  // The section's header is the first of its records, so its number starts the count.
  Items items = items_from_records(stored_records(file), section_record_);
  normalize(items);
  return store_.assign(items);
}

Result LayoutSection::read_headers(const LayoutContents& file) {
  const LayoutRecords format = file.with_key({id_.program, id_.format, 0, 0, 0});
  if (format.empty()) return Result::layout_not_found;
  const LayoutRecords section = file.with_key({id_.program, id_.format, id_.section, 0, 0});
  if (section.empty()) return Result::layout_section_not_found;

  format_record_ = file.number_of(format.front());
  section_record_ = file.number_of(section.front());
  // 0 stands for no such record, also after a section that had one.
  labels_record_ = 0;
  measures = {heading_of(format.front()), heading_of(section.front())};
  if (measures.section.kind != LayoutHeading::kLabels) return Result::ok;

  const LayoutRecords labels = file.with_key(
      {id_.program, id_.format, id_.section, 0, static_cast<int>(LayoutKind::label_columns)});
  if (labels.empty()) return Result::layout_not_found;
  labels_record_ = file.number_of(labels.front());
  measures.labels = labels.front().body.as<LayoutLabelColumns>();
  return Result::ok;
}

LayoutRecords LayoutSection::stored_records(const LayoutContents& file) const {
  return file.with_key({id_.program, id_.format, id_.section});
}

Result LayoutSection::adopt(Draft draft) {
  // A section that overhung before may go on doing so, or it could not be edited at all.
  const bool fitted_before = rightmost_column(items()) <= kLayoutExtent;
  // With a stored length of 250, a draft of up to 250 passes here and is cut to 240 below.
  const bool too_long = draft.length > std::max<int>(kLayoutExtent, measures.section.length);
  if ((!normalize(draft.items) && fitted_before) || too_long) return Result::no_room_to_insert;
  if (auto result = store_.assign(draft.items); result != Result::ok) return result;
  measures.section.length = std::clamp(draft.length, 0, kLayoutExtent);
  return Result::ok;
}

LayoutContents LayoutSection::with_measures(LayoutContents file,
                                            const SectionMeasures& wanted) const {
  file.at(format_record_).body = LayoutBody::of(wanted.format);
  file.at(section_record_).body = LayoutBody::of(wanted.section);
  if (labels_record_ != 0) file.at(labels_record_).body = LayoutBody::of(wanted.labels);
  return file;
}

LayoutChange LayoutSection::saved_into(const LayoutContents& file) const {
  LayoutContents changed = file;
  SectionMeasures counted = measures;
  for (const LayoutRecord& record :
       records_from_items(items(), file.at(section_record_).key, file)) {
    changed.append(record);
    counted.format.record_count += 1;
  }
  // Goes through the old contents, not the changed copy, so that the records just appended are not
  // freed as well.
  for (const LayoutRecord& record : stored_records(file)) {
    if (!is_line_record(record)) continue;
    changed.mark_free(file.number_of(record));
    // With 15 new and 12 old records the count rises by 3 in all.
    counted.format.record_count -= 1;
  }
  return {with_measures(std::move(changed), counted), format_record_};
}

}  // namespace korvo
