/*
 * Reads a company's file dictionary into memory, finds descriptions in it and writes it back as a
 * whole. On disk a file's record is followed by its field lists; in memory each description owns
 * its lists and remembers its record number, which puts them back in the same places. Saving goes
 * through a replacement file that takes the old one's place on commit. The last two functions work
 * out sizes and positions of the parts of a combined file.
 */
#include "core/dictionary/file_dictionary.h"

#include <tuple>

#include "core/file_names.h"
#include "core/records/replacement.h"

namespace korvo {

// Unused and closed entries are dropped and the rest keep their order, which decides where the
// parts lie: 11, 255, 0, 12 gives 11, 12.
std::vector<KeyFileEntry> FileDescription::key_files() const {
  constexpr uint8_t kClosed = 0xFF;
  std::vector<KeyFileEntry> listed;
  for (const KeyFileEntry& entry : record.key_files) {
    if (entry.file != 0 && entry.file != kClosed) listed.push_back(entry);
  }
  return listed;
}

const FileDescription* FileDictionary::find(int file) const {
  const auto found = std::ranges::find(files, file, &FileDescription::number);
  return found == files.end() ? nullptr : &*found;
}

FileDescription* FileDictionary::find(int file) {
  // Casting const away is allowed here, because this object itself is not const.
  return const_cast<FileDescription*>(std::as_const(*this).find(file));
}

// The pointers lead into `files` and hold until that vector changes.
std::vector<FileDescription*> FileDictionary::parts_of(int master) {
  std::vector<FileDescription*> parts{find(master)};
  if (!parts.front()) return {};
  for (const KeyFileEntry& key_file : parts.front()->key_files()) {
    parts.push_back(find(key_file.file));
    if (!parts.back()) return {};
  }
  return parts;
}

Result read_file_dictionary(Slot slot, FileDictionary& dictionary) {
  dictionary = {};
  if (auto result = read_record(dictionary.header, 0, slot); result != Result::ok) return result;

  std::vector<FileDescription>& files = dictionary.files;
  // Free records are passed over but still counted, so that `record_number` is the true place in
  // the file.
  for (int32_t number = 1; number <= dictionary.header.counts.highest_used; ++number) {
    FileRecord record;
    if (auto result = read_record(record, number, slot); result != Result::ok) return result;
    if (has_free_mark(bytes_of(record))) continue;
    // A record without a section starts a file; one with a section is a field list and must belong
    // to the file begun last. Records for file 10, a list of 10, then file 11 are good; a list of
    // 10 after that is refused.
    if (record.section == Section::none) {
      if (record.file < 1 || record.file > kWorkFolderFile) return Result::bad_description;
      files.push_back({number, record, {}});
    } else if (!files.empty() && files.back().number() == record.file) {
      files.back().field_lists.push_back(std::bit_cast<FieldListRecord>(record));
    } else {
      return Result::bad_description;
    }
  }
  return Result::ok;
}

Result open_file_dictionary(const CompanyId& id, OpenMode mode, OpenFile& file,
                            FileDictionary& dictionary) {
  // Whoever reads a company's files must not find a commit of them half done.
  std::ignore = finish_interrupted_commits();
  Result result = open_record_file(file_dictionary_file(id), mode, file);
  if (result == Result::ok) result = read_file_dictionary(file, dictionary);
  // A caller is not left holding a file whose dictionary could not be read.
  if (result != Result::ok) file.reset();
  return result;
}

Result write_file_dictionary(const FileDictionary& dictionary, Slot slot) {
  // Numbers that no description claims are written as free records.
  FileRecord free_record;
  make_free_record(bytes_of(free_record));
  std::vector<FileRecord> records(
      static_cast<size_t>(written_length(dictionary)) / sizeof(FileRecord), free_record);
  const auto place = [&](size_t number, const auto& record) {
    records[number] = std::bit_cast<FileRecord>(record);
  };

  place(0, dictionary.header);
  for (const FileDescription& file : dictionary.files) {
    // Lists take the numbers right after their file: one at 7 with two lists fills 7, 8 and 9.
    size_t number = file.record_number;
    place(number, file.record);
    for (const FieldListRecord& list : file.field_lists) place(++number, list);
  }
  const ByteView all(bytes_of(records.front()).data(), records.size() * sizeof(FileRecord));
  return write_bytes(all, 0, slot);
}

// The header may count fewer records than the descriptions need. With `highest_used` 9 and a last
// file at 10 with two lists, the last number is 12 and the length 13 records, header included. A
// negative count is taken as 0, so there is at least the header.
int64_t written_length(const FileDictionary& dictionary) {
  int64_t last = std::max<int32_t>(dictionary.header.counts.highest_used, 0);
  for (const FileDescription& file : dictionary.files)
    last = std::max<int64_t>(last, file.record_number + std::ssize(file.field_lists));
  return (last + 1) * int64_t{sizeof(FileRecord)};
}

Result save_file_dictionary(const CompanyId& id, const FileDictionary& dictionary, OpenFile& file) {
  Replacement replacement;
  Result result = replacement.begin(file_dictionary_file(id), {.held = file});
  if (result == Result::ok) result = write_file_dictionary(dictionary, replacement);
  if (result == Result::ok) result = replacement.commit();
  // `file` keeps holding the old dictionary until the commit has succeeded.
  if (result == Result::ok) file = replacement.take_new_file();
  return result;
}

// With 40 nodes built, none wanted, and a master of 30 wanted and 20 built, 40 exceeds the
// highest, 30, and the count is worked out from the 20 records instead.
int32_t credible_node_count(const FileRecord& key_file, const FileRecord& master) {
  const int32_t nodes = key_file.records_built;
  const auto most =
      std::max<int32_t>({key_file.records_wanted, master.records_wanted, master.records_built});
  return nodes >= 0 && nodes <= most ? nodes : nodes_needed(master.records_built);
}

// Each part begins where the one before ends, the first at 0. `count` lets the caller choose which
// of the record counts to lay out by.
std::vector<PartExtent> part_extents(std::span<FileDescription* const> parts,
                                     BigEndian<int32_t> FileRecord::*count) {
  std::vector<PartExtent> extents;
  for (const FileDescription* part : parts) {
    extents.push_back({.base = extents.empty() ? 0 : extents.back().end(),
                       .record_length = part->record.record_length,
                       .records = part->record.*count});
  }
  return extents;
}

}  // namespace korvo
