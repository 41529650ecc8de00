/*
 * Brings a restored file dictionary in line with the data files on the disk. A restore first calls
 * adopt_live_files, which takes over usable folders and plausible counts, and then
 * measure_data_files, which opens the files through those folders and replaces the counts with
 * what their headers say. That order matters, because a file is looked for where its path code
 * points.
 */
#include "filemaint/backup/live_files.h"

#include "core/dictionary/path_table.h"
#include "core/file_names.h"

namespace korvo {
namespace {

bool has_same_layout(const FileDescription& a, const FileDescription& b) {
  const auto same_list = [](const FieldListRecord& x, const FieldListRecord& y) {
    return compare_bytes(bytes_of(x), bytes_of(y)) == 0;
  };
  // Key files and field lists must match in order as well as in content.
  return a.record.kind == b.record.kind && a.record.record_length == b.record.record_length &&
         std::ranges::equal(a.key_files(), b.key_files(), {}, &KeyFileEntry::file,
                            &KeyFileEntry::file) &&
         std::ranges::equal(a.field_lists, b.field_lists, same_list);
}

/// The capacity that the header at `base` states, if it is that of such a part.
std::optional<int32_t> read_capacity(const FileRecord& part, int64_t base, Slot file) {
  if (part.is_master()) {
    FileHeader header;
    if (read_bytes(bytes_of(header), base, file) == Result::ok && header.total_records >= 0)
      return header.total_records;
  } else {
    KeyFileHeader header;
    if (read_bytes(bytes_of(header), base, file) == Result::ok && header.fits(part.record_length))
      return header.total_nodes;
  }
  return std::nullopt;
}

bool measure_parts(std::span<FileDescription* const> parts, Slot file) {
  bool changed = false;
  int64_t base = 0;
  for (FileDescription* part : parts) {
    const auto capacity = read_capacity(part->record, base, file);
    // A part begins where the one before it ends, so without this capacity the later parts cannot
    // be found. They keep their counts, while those already read stay updated.
    if (!capacity) break;
    changed |= std::exchange(part->record.records_built, *capacity) != *capacity;
    base += part_size(*capacity, part->record.record_length);
  }
  return changed;
}

}  // namespace

void adopt_live_files(FileDictionary& restored, const FileDictionary& live) {
  for (FileDescription& file : restored.files) {
    const FileDescription* now = live.find(file.number());
    if (!now) continue;
    std::string folder;
    if (read_path_table_entry(now->record.path_code, folder) == Result::ok)
      file.record.path_code = now->record.path_code;
    // Counts of another layout would be wrong for this one. The folder above is taken over
    // regardless of layout.
    if (has_same_layout(file, *now)) file.record.records_built = now->record.records_built;
  }
}

bool measure_data_files(const CompanyId& id, FileDictionary& dictionary,
                        std::span<const int> passed_over) {
  bool changed = false;
  for (const FileDescription& master : dictionary.files) {
    FileName name = data_file(id, master.number());
    OpenFile file;
    // The order of the tests counts: the path table fills in the folder that the open needs. A
    // restore passes over the files it has just brought back, because until the commit their names
    // still lead to the old ones.
    if (master.is_data_master() &&
        std::ranges::find(passed_over, master.number()) == passed_over.end() &&
        read_path_table_entry(master.record.path_code, name.folder) == Result::ok &&
        open_record_file(name, OpenMode::shared_reading, file) == Result::ok) {
      changed |= measure_parts(dictionary.parts_of(master.number()), file);
    }
  }
  return changed;
}

// Takes an open file rather than a name, so that a restore can measure its work file before that
// replaces the company's own.
bool measure_data_file(FileDictionary& dictionary, int master, Slot file) {
  return measure_parts(dictionary.parts_of(master), file);
}

}  // namespace korvo
