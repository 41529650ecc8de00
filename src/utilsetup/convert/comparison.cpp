/*
 * Decides whether a company's dictionary is behind its template, and builds the dictionary that a
 * conversion is to reach. The decision uses a coarse comparison of record lengths, field counts
 * and sections, while `file_definitions_differ` compares field by field for the conversion of a
 * single file. The new dictionary takes its layouts from the template, and its record counts and
 * folders from the company.
 */
#include "utilsetup/convert/comparison.h"

#include <tuple>

namespace korvo {
namespace {

/// Files whose descriptions may differ from the template's without starting a conversion.
struct ConversionExemptRow {
  std::string_view application;
  int file;
  // 0 where the row exempts one file, as in the row for KVIN.
  int second_file = 0;
};

constexpr ConversionExemptRow kExemptFiles[] = {
    {"KVPR", 4, 15}, {"KVAR", 5, 23}, {"KVIN", 5},     {"KVCI", 4},
    {"KVJC", 5},     {"KVBL", 8},     {"KVCP", 4, 15},
};

bool is_unconverted_file(std::string_view application, int file) {
  return std::ranges::any_of(kExemptFiles, [&](const ConversionExemptRow& row) {
    return row.application == application && (row.file == file || row.second_file == file);
  });
}

/// The two dictionaries are compared record by record, not file by file.
bool has_like_records(const FileDictionary& company, const FileDescription& file) {
  // Matched by the record number within the dictionary, so a file that the company lacks counts as
  // different. Of the field lists only the sections are compared, in order; a field whose type
  // alone has changed is not noticed here.
  const auto own =
      std::ranges::find(company.files, file.record_number, &FileDescription::record_number);
  return own != company.files.end() && own->record.record_length == file.record.record_length &&
         own->record.field_count == file.record.field_count &&
         std::ranges::equal(own->field_lists, file.field_lists, {}, &FieldListRecord::section,
                            &FieldListRecord::section);
}

// The fields in the order of their lists, as tuples that compare as a whole. Two files with the
// same fields in another order therefore differ.
auto field_definitions(const FileDescription& file, Section section) {
  std::vector<std::tuple<Section, int, FieldType, int>> fields;
  for (const FieldListRecord& list : file.field_lists) {
    if (section != Section::none && list.section != section) continue;
    for (const FieldEntry& field : list.used())
      fields.emplace_back(list.section, field.number, field.type, field.length);
  }
  return fields;
}

/// A file that is new to the company has no size yet.
void take_counts(FileRecord& record, const FileDescription* own) {
  // A file whose kind has changed is treated like a new one, since counts of data records say
  // nothing about key nodes. The template's own counts are overwritten in either case.
  const FileRecord counts = own && own->record.kind == record.kind ? own->record : FileRecord{};
  record.records_wanted = counts.records_wanted;
  record.next_available = counts.next_available;
  record.total_used = counts.total_used;
  record.records_built = counts.records_built;
  // A key file wanted with 40 records but not yet built is entered as built with 40. With both at
  // 0 it stays at 0, which is the mark `size_new_key_file` looks for.
  if (record.kind == FileRecord::kKeyFile && record.records_built == 0)
    record.records_built = record.records_wanted;
}

/// A new key of a file that has records must be able to serve all of them.
void size_new_key_file(FileRecord& key_file, const FileDescription* own_master) {
  // A key file that already has a size keeps it. Without a company master that has records there
  // is nothing to serve, and the size stays at 0.
  if (key_file.records_built != 0 || !own_master || own_master->record.records_built <= 0) return;
  key_file.records_wanted = nodes_needed(own_master->record.records_built);
  key_file.mark_built(key_file.records_wanted);
}

// A path code of 0 counts as none.
PathCode path_code_of(const FileDescription* file, PathCode otherwise) {
  return file && file->record.path_code != 0 ? file->record.path_code : otherwise;
}

}  // namespace

bool needs_conversion(std::string_view application, const FileDictionary& company,
                      const FileDictionary& master) {
  // The work folder's file and the exempt files cannot start a conversion by their descriptions.
  // The totals and versions compared below still can.
  const auto differs = [&](const FileDescription& file) {
    return file.number() != kWorkFolderFile && !is_unconverted_file(application, file.number()) &&
           !has_like_records(company, file);
  };
  // A template with a lower version is no reason by itself; the totals or a file must then differ.
  return master.header.counts.total_records != company.header.counts.total_records ||
         master.header.version.view() > company.header.version.view() ||
         std::ranges::any_of(master.files, differs);
}

// The record length is compared whatever the section, so a change of length counts even where the
// fields of that section are alike.
bool file_definitions_differ(const FileDescription& before, const FileDescription& after,
                             Section section) {
  return before.record.record_length != after.record.record_length ||
         field_definitions(before, section) != field_definitions(after, section);
}

FileDictionary converted_dictionary(const FileDictionary& company, const FileDictionary& master) {
  // New files go to the folder of the company's file 1, or to path code 1 where that file is
  // missing or has no code.
  const PathCode usual_folder = path_code_of(company.find(1), 1);
  FileDictionary converted = master;
  for (FileDescription& file : converted.files) {
    const FileDescription* own = company.find(file.number());
    // Must come before `size_new_key_file`, which judges by the count of built records that this
    // sets. The master's size is looked up in the company's dictionary, not in the copy being
    // changed.
    take_counts(file.record, own);
    file.record.path_code = path_code_of(own, usual_folder);
    if (file.record.kind == FileRecord::kKeyFile)
      size_new_key_file(file.record, company.find(file.record.master));
  }
  return converted;
}

}  // namespace korvo
