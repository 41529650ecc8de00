#include "utilsetup/expand/expansion.h"

#include "core/process/reporting.h"

namespace korvo {
namespace {

struct ExpandPartEntry {
  FileDescription* description;
  PartExtent from;
  PartExtent to;
  bool holds_keys = false;  ///< Of a key part. One that is damaged or missing is not worth moving.
};

/// The stages are in the order that lets a stop anywhere among them lose no record. Until only the
/// keys are left to mark valid, the data part's record in FR.DAT still asks for more room than it
/// was built with, so Expand run again takes the file up where it stopped; Reorganize then builds
/// the keys left marked damaged. Reorganize alone passes over a file without keys.
class Expansion {
 public:
  Expansion(const CompanyId& id, Slot dictionary_file, const FileName& name)
      : dictionary_name_(file_dictionary_file(id).name),
        dictionary_file_(dictionary_file),
        name_(name) {}

  Result run(const std::vector<FileDescription*>& parts) {
    Result result = report(open_record_file(name_, OpenMode::exclusive, file_));
    if (result == Result::ok) result = report(plan(parts));
    if (result == Result::ok) result = report(make_room());
    if (result == Result::ok) result = report(mark_keys(KeyState::damaged));
    // Ahead of the data part's size, so that Reorganize never leaves a large file with small keys.
    if (result == Result::ok) result = note_sizes(keys());
    if (result == Result::ok) result = report(move_key_parts());
    if (result == Result::ok) result = report(grow_data_part());
    if (result == Result::ok) result = note_sizes({&data(), 1});
    if (result == Result::ok) result = report(mark_keys(KeyState::valid));
    return result;
  }

 private:
  const ExpandPartEntry& data() const { return parts_.front(); }
  std::span<const ExpandPartEntry> keys() const { return std::span(parts_).subspan(1); }

  Result report(Result result) const { return show_error(Location::expand, result, name_.path()); }

  Result plan(const std::vector<FileDescription*>& parts) {
    std::vector<PartExtent> from = part_extents(parts, &FileRecord::records_built);
    const FileRecord& master = parts.front()->record;
    if (auto result = read_data_extent(master, file_, from.front()); result != Result::ok)
      return result;
    const bool keys_are_in_place = from.front().records == master.records_built;

    for (size_t index = 0; index < parts.size(); ++index) {
      const PartExtent& old = from[index];
      const PartExtent grown{index == 0 ? 0 : parts_.back().to.end(), old.record_length,
                             std::max(old.records, parts[index]->record.records_wanted.value())};
      const bool is_key_part = index > 0;
      if (old.records < 0 || grown.records > kMostRecords ||
          (is_key_part && !is_node_size(old.record_length))) {
        return Result::bad_description;
      }
      parts_.push_back({parts[index], old, grown,
                        is_key_part && keys_are_in_place && is_whole_key_part(old, file_)});
    }
    return Result::ok;
  }

  /// What is added to the file must lie behind an end record, or it would count as records.
  Result make_room() const {
    Result result = write_part_end(data().from, file_);
    if (result == Result::ok) result = sync_record_file(file_);
    return result == Result::ok ? extend_record_file(parts_.back().to.end(), file_) : result;
  }

  /// The parts are damaged where they were, and valid again where they have come to.
  Result mark_keys(KeyState state) const {
    for (const ExpandPartEntry& part : keys()) {
      if (!part.holds_keys) continue;
      const PartExtent& place = state == KeyState::damaged ? part.from : part.to;
      if (auto result = set_key_state(place, state, file_); result != Result::ok) return result;
    }
    return sync_record_file(file_);
  }

  Result note_sizes(std::span<const ExpandPartEntry> parts) const {
    Result result = Result::ok;
    for (const ExpandPartEntry& part : parts) {
      part.description->record.mark_built(part.to.records);
      if (result == Result::ok) result = write_file_record(*part.description, dictionary_file_);
    }
    if (result == Result::ok) result = sync_record_file(dictionary_file_);
    return show_error(Location::expand, result, dictionary_name_);
  }

  /// The last part first: each makes room for the one before it.
  Result move_key_parts() const {
    Result result = Result::ok;
    for (auto part = keys().rbegin(); part != keys().rend() && result == Result::ok; ++part)
      result = part->holds_keys ? move_key_part(*part) : write_damaged_key_part(part->to, file_);
    return result;
  }

  Result move_key_part(const ExpandPartEntry& part) const {
    const auto& [description, from, to, holds_keys] = part;
    const int32_t first_new = from.records + 1;
    KeyFileHeader header;
    Result result = read_bytes(bytes_of(header), from.base, file_);
    header.total_nodes = to.records;
    if (result == Result::ok) {
      result = copy_file_bytes({file_, from.base}, {file_, to.base},
                               from.offset_of(first_new) - from.base);
    }
    if (result == Result::ok) result = write_free_records(to, first_new, to.records, file_);
    if (result == Result::ok) result = write_part_end(to, file_);
    return result == Result::ok ? write_bytes(bytes_of(header), to.base, file_) : result;
  }

  /// The old end record goes last, when all that lies behind it is on the disk.
  Result grow_data_part() const {
    const PartExtent& part = data().to;
    const int32_t old_end = data().from.records + 2;
    const int32_t new_end = part.records + 2;
    if (new_end == old_end) return sync_record_file(file_);

    Result result = write_free_records(part, int64_t{old_end} + 1, new_end - 1, file_);
    if (result == Result::ok)
      result = write_record(std::vector(part.record_length, kEndMark), new_end, file_);
    if (result == Result::ok && !end_record_stands(part, file_)) result = Result::disk_full;
    if (result == Result::ok) result = sync_record_file(file_);
    if (result == Result::ok) result = write_free_records(part, old_end, old_end, file_);

    FileHeader header;
    if (result == Result::ok) result = sync_record_file(file_);
    if (result == Result::ok) result = read_record(header, 0, file_);
    header.total_records = part.records;
    if (result == Result::ok) result = write_record(header, 0, file_);
    return result == Result::ok ? sync_record_file(file_) : result;
  }

  std::string dictionary_name_;
  Slot dictionary_file_;
  FileName name_;
  OpenFile file_;
  std::vector<ExpandPartEntry> parts_;  ///< The data part, then the key parts.
};

}  // namespace

Result expand_data_file(const CompanyId& id, int file,
                        const std::function<void(const FileName&)>& on_start) {
  if (file == kWorkFolderFile) return Result::ok;
  OpenFile held;
  FileDictionary dictionary;
  Result result = open_file_dictionary(id, OpenMode::exclusive, held, dictionary);
  const std::vector<FileDescription*> parts = dictionary.parts_of(file);
  if (result == Result::ok && parts.empty()) result = Result::file_not_described;
  if (result != Result::ok)
    return show_error(Location::expand, result, file_dictionary_file(id).name);

  FileName name;
  if (result = locate_data_file(id, parts.front()->record, name); result != Result::ok)
    return result;
  on_start(name);
  return Expansion(id, held, name).run(parts);
}

}  // namespace korvo
