/*
 * Builds empty combined files from the dictionary's descriptions and swaps them in for a company's
 * present ones. build_empty_data_file is the core: it lays the parts end to end, writes the data
 * part, then the key parts, and last notes their sizes in the dictionary. CompanyInitialization
 * runs it for one file after another while it holds FR.DAT exclusively, and gathers the work files
 * in a batch. The changed FR.DAT joins that batch last, so one commit covers the data files and
 * their description. Messages are shown only once that object is gone.
 */
#include "engines/initializer.h"

#include "core/dictionary/path_table.h"
#include "core/process/reporting.h"
#include "core/records/probe.h"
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

// Every part must be able to hold a FileHeader in one record and have a count from 0 to
// kMostRecords. The key parts, which start at index 1, must also fit their own header into a
// record.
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
  // Another capacity for the data part moves its end, so the bases behind it are worked out again,
  // front to back, each from the end of the part before.
  for (size_t i = 1; i < extents.size(); ++i) extents[i].base = extents[i - 1].end();
  return extents;
}

/// The parts of `master`, and where each of them goes in a new file.
struct Layout {
  Parts parts;
  std::vector<PartExtent> extents;
};

Result lay_out(FileDictionary& dictionary, int master, std::optional<int32_t> records,
               Layout& layout) {
  layout.parts = dictionary.parts_of(master);
  if (layout.parts.empty()) return Result::file_not_described;
  layout.extents = new_extents(layout.parts, records);
  return can_be_built(layout.parts, layout.extents) ? Result::ok : Result::bad_description;
}

Result write_data_part(const PartExtent& part, const EmptyFileOptions& options, Slot file) {
  // Record 0 is the header, so a caller who wrote it and ten records passes 11, and the free
  // records start at number 11. The header is then left as the caller wrote it.
  if (options.records_written > 0) {
    const Result result = write_free_records(part, options.records_written, part.records, file);
    return result == Result::ok ? write_part_end(part, file) : result;
  }
  std::vector<Byte> header(part.record_length);
  if (options.header_source != Slot::none) {
    if (auto result = read_record(Bytes(header), 0, options.header_source); result != Result::ok)
      return result;
  }
  // This must come after the read: it overwrites only the counters at the front, and the bytes
  // behind them stay as read, or zero without a source. can_be_built has made sure that the record
  // is long enough.
  store(FileHeader::empty(part.records), header);
  return write_empty_part(part, header, file);
}

// Also stands for success, with `ok` as its result.
struct Failure {
  Result result = Result::ok;
  std::string name{};  ///< Empty when the failure has been shown or needs no name.
  int file = 0;
};

/// Builds each data file in a work file of its own, then puts them all in place with FR.DAT.
class CompanyInitialization {
 public:
  // Keeps references to both arguments, which must outlive the object.
  CompanyInitialization(const CompanyId& id, const InitializeOptions& options)
      : id_(id), options_(options), dictionary_name_(file_dictionary_file(id)) {}

  Failure run(std::span<const int> files) {
    if (std::ranges::all_of(files, [](int file) { return file == kWorkFolderFile; })) return {};
    Result result = open_file_dictionary(id_, OpenMode::exclusive, held_, dictionary_);
    if (result != Result::ok) return {result, dictionary_name_.name};
    for (const int file : files) {
      if (file == kWorkFolderFile) continue;
      if (Failure failure = build(file); failure.result != Result::ok) return failure;
    }
    if (first_.file == 0) return {};

    // FR.DAT is written only now, because each build has changed sizes in dictionary_. The held
    // file is passed along since this object already has it open exclusively.
    Replacement updated;
    result = updated.begin(dictionary_name_, {.held = held_});
    if (result == Result::ok) result = write_file_dictionary(dictionary_, updated);
    if (result == Result::ok) result = flush_record_file(updated);
    if (result != Result::ok) return {result, dictionary_name_.name};
    batch_.take_over(updated);
    // The outcome of the commit goes into first_, so a failure is told under the first data file's
    // name.
    first_.result = batch_.commit();
    return first_;
  }

 private:
  Failure build(int file) {
    if (dictionary_.parts_of(file).empty())
      return {Result::file_not_described, dictionary_name_.name, file};
    std::string folder;
    Result result = read_path_table_entry(dictionary_.find(file)->record.path_code, folder);
    // The empty name makes initialize_data_files return this failure without a message.
    if (result != Result::ok) return {result, {}, file};
    const FileName name = data_file(id_, file, folder);
    options_.on_start(name);

    Replacement data;
    result = data.begin(name);
    const Slot header_source = options_.keeps_header_fields ? data.target() : Slot::none;
    if (result == Result::ok)
      result = build_empty_data_file(dictionary_, file, data,
                                     {.header_source = header_source, .reserves_room = true});
    // Deferred writes go out here, so their failure is still reported under this file's own name
    // and nothing has been replaced yet.
    if (result == Result::ok) result = flush_record_file(data);
    if (result != Result::ok) return {result, name, file};
    // Out of the slots, which would not hold a work file and a target for every file.
    batch_.take_over(data);
    if (first_.file == 0) first_ = {Result::ok, name, file};
    return {};
  }

  const CompanyId& id_;
  const InitializeOptions& options_;
  const FileName dictionary_name_;
  OpenFile held_;
  FileDictionary dictionary_;
  ReplacementBatch batch_;
  Failure first_;  ///< The first data file built, which a failed commit is told under.
};

}  // namespace

Result build_empty_data_file(FileDictionary& dictionary, int master, Slot file,
                             const EmptyFileOptions& options) {
  Layout layout;
  Result result = lay_out(dictionary, master, options.records, layout);
  // The end of the last part is the length of the whole file.
  if (result == Result::ok && options.reserves_room)
    result = extend_record_file(layout.extents.back().end(), file);
  if (result == Result::ok) result = write_data_part(layout.extents.front(), options, file);
  for (size_t i = 1; i < layout.parts.size() && result == Result::ok; ++i) {
    const KeyFileHeader header = key_header(*layout.parts[i], options.key_state);
    result = write_empty_part(layout.extents[i], bytes_of(header), file);
  }
  if (result != Result::ok) return result;

  // Reached only when every part has been written, so a failure leaves the sizes in the dictionary
  // as they were. The counts come from the extents, as options.records may differ from the records
  // wanted.
  for (size_t i = 0; i < layout.parts.size(); ++i)
    layout.parts[i]->record.mark_built(layout.extents[i].records);
  return Result::ok;
}

Result empty_data_file_length(FileDictionary& dictionary, int master,
                              std::optional<int32_t> records, int64_t& length) {
  Layout layout;
  const Result result = lay_out(dictionary, master, records, layout);
  // A layout that was refused may have no extents at all, so back() is used only on success.
  length = result == Result::ok ? layout.extents.back().end() : 0;
  return result;
}

InitializeOutcome initialize_data_files(const CompanyId& id, std::span<const int> files,
                                        const InitializeOptions& options) {
  // The message waits for a key, so it comes only when the files have been let go.
  const Failure failure = CompanyInitialization(id, options).run(files);
  if (failure.result == Result::ok || failure.name.empty()) return {failure.result, failure.file};
  const auto [shown, insert] = explain_file_failure(failure.result, failure.name, failure.name);
  return {show_error(Location::initializer, shown, insert), failure.file};
}

Result initialize_data_file(const CompanyId& id, int file, const InitializeOptions& options) {
  return initialize_data_files(id, std::array{file}, options).result;
}

}  // namespace korvo
