#include "engines/initializer.h"

#include "core/dictionary/path_table.h"
#include "core/process/reporting.h"
#include "core/records/replacement.h"

namespace korvo {
namespace {

using Parts = std::vector<FileDescription*>;

int node_size(const FileDescription& key_file) {
  return key_file.field_lists.empty() ? 0 : key_file.field_lists.front().node_size.value();
}

KeyFileHeader key_header(const FileDescription& key_file, KeyState state) {
  return KeyFileHeader::empty(key_file.record.records_wanted, node_size(key_file), state);
}

bool can_be_built(const Parts& parts, std::span<const PartExtent> extents) {
  const auto is_possible = [](const PartExtent& part) {
    return part.record_length >= static_cast<int>(sizeof(FileHeader)) && part.records >= 0 &&
           part.records <= kMostRecords;
  };
  const auto holds_its_nodes = [](const FileDescription* key_file) {
    return key_header(*key_file, KeyState::valid).fits(key_file->record.record_length);
  };
  return std::ranges::all_of(extents, is_possible) &&
         std::all_of(parts.begin() + 1, parts.end(), holds_its_nodes);
}

std::vector<PartExtent> new_extents(const Parts& parts, std::optional<int32_t> records) {
  std::vector<PartExtent> extents = part_extents(parts, &FileRecord::records_wanted);
  if (records) extents.front().records = *records;
  for (size_t i = 1; i < extents.size(); ++i) extents[i].base = extents[i - 1].end();
  return extents;
}

Result write_data_part(const PartExtent& part, Slot header_source, Slot file) {
  std::vector<Byte> header(part.record_length);
  if (header_source != Slot::none) {
    if (auto result = read_record(Bytes(header), 0, header_source); result != Result::ok)
      return result;
  }
  store(FileHeader::empty(part.records), header);
  return write_empty_part(part, header, file);
}

struct Failure {
  Result result = Result::ok;
  std::string name{};
};

Failure replace_data_file(const CompanyId& id, int file, const InitializeOptions& options) {
  const FileName dictionary_name = file_dictionary_file(id);
  OpenFile held;
  FileDictionary dictionary;
  Result result = open_file_dictionary(id, OpenMode::exclusive, held, dictionary);
  if (result == Result::ok && dictionary.parts_of(file).empty())
    result = Result::file_not_described;
  if (result != Result::ok) return {result, dictionary_name.name};

  std::string folder;
  result = read_path_table_entry(dictionary.find(file)->record.path_code, folder);
  if (result != Result::ok) return {result};
  const FileName name = data_file(id, file, folder);
  options.on_start(name);

  Replacement data;
  result = data.begin(name);
  const Slot header_source = options.keeps_header_fields ? data.target() : Slot::none;
  if (result == Result::ok)
    result = build_empty_data_file(dictionary, file, data, {.header_source = header_source});
  if (result == Result::ok) result = flush_record_file(data);
  if (result != Result::ok) return {result, name};

  Replacement updated;
  result = updated.begin(dictionary_name, {.held = held});
  if (result == Result::ok) result = write_file_dictionary(dictionary, updated);
  if (result == Result::ok) result = flush_record_file(updated);
  if (result != Result::ok) return {result, dictionary_name.name};

  return {Replacement::commit_together(std::array{&data, &updated}), name};
}

}  // namespace

Result build_empty_data_file(FileDictionary& dictionary, int master, Slot file,
                             const EmptyFileOptions& options) {
  const Parts parts = dictionary.parts_of(master);
  if (parts.empty()) return Result::file_not_described;
  const std::vector<PartExtent> extents = new_extents(parts, options.records);
  if (!can_be_built(parts, extents)) return Result::bad_description;

  Result result =
      options.reserves_room ? extend_record_file(extents.back().end(), file) : Result::ok;
  if (result == Result::ok) result = write_data_part(extents.front(), options.header_source, file);
  for (size_t i = 1; i < parts.size() && result == Result::ok; ++i) {
    const KeyFileHeader header = key_header(*parts[i], options.key_state);
    result = write_empty_part(extents[i], bytes_of(header), file);
  }
  if (result != Result::ok) return result;

  for (size_t i = 0; i < parts.size(); ++i) parts[i]->record.mark_built(extents[i].records);
  return Result::ok;
}

Result initialize_data_file(const CompanyId& id, int file, const InitializeOptions& options) {
  if (file == kWorkFolderFile) return Result::ok;
  // The message waits for a key, so it comes only when the files have been let go.
  const Failure failure = replace_data_file(id, file, options);
  if (failure.name.empty()) return failure.result;
  return show_error(Location::initializer, failure.result, failure.name);
}

}  // namespace korvo
