/*
 * Locates the key parts that follow a master's data part in the same file, and keeps the counts in
 * the file dictionary in step with them. A key part's offset is worked out as the end of the part
 * before it, so the walk starts behind the data records and one header that does not fit ends the
 * trail. Damage is first looked for by an opening that checks the key parts, and the headers are
 * walked when that opening reports it. Failures travel back as results or an Outcome for the
 * caller to show.
 */
#include "fixer/data_files.h"

namespace korvo::fixer {
namespace {

using KeyParts = FileSetOptions::KeyParts;

// The opening itself is silent. A failure is turned into a result and a text here, along with
// whether the dictionary is to blame.
Outcome open_data_files(const CompanyId& id, int file, OpenFile& opened, OpenMode mode,
                        KeyParts key_parts, const FileDictionary* dictionary) {
  const OpenOutcome outcome = open_company_files(id, {{file, &opened, mode}},
                                                 {.key_parts = key_parts,
                                                  .failure = FileSetOptions::Failure::silent,
                                                  .dictionary = dictionary});
  auto [result, shown] = explain_open_failure(id, outcome);
  return {result, std::move(shown), Location::file_set, outcome.blames_dictionary()};
}

}  // namespace

Outcome open_data_part(const CompanyId& id, int file, OpenFile& opened, OpenMode mode,
                       const FileDictionary* dictionary) {
  return open_data_files(id, file, opened, mode, KeyParts::left_closed, dictionary);
}

Outcome check_key_parts(const CompanyId& id, int file, OpenMode mode) {
  OpenFile opened;
  return open_data_files(id, file, opened, mode, KeyParts::by_headers, nullptr);
}

Result look_for_key_part(int64_t offset, int node_size, Slot slot, std::optional<int32_t>& nodes) {
  KeyFileHeader header;
  const Result result = read_bytes(bytes_of(header), offset, slot);
  // Empty `nodes` with `ok` means that no key part stands here: the file ended, or the header does
  // not fit the node size. `nodes` is not cleared, so it must come in empty.
  if (result == Result::ok && header.fits(node_size)) nodes = header.total_nodes;
  return result == Result::end_of_file ? Result::ok : result;
}

Outcome find_damaged_key_parts(const CompanyId& id, FileDictionary& dictionary, int file,
                               std::vector<int>& damaged, OpenMode mode) {
  damaged.clear();
  Outcome outcome = check_key_parts(id, file, mode);
  // An intact set of files leaves here too, with `damaged` empty.
  if (outcome.result != Result::key_part_damaged) return outcome;

  const FileDescription* described = dictionary.find(file);
  const int master = described && !described->record.is_master() ? described->record.master : file;
  const std::vector<FileDescription*> parts = dictionary.parts_of(master);
  OpenFile opened;
  // The first opening failed over the key parts, so this one passes them by to reach the headers.
  if (auto opening = open_data_part(id, master, opened, mode); !opening.ok()) return opening;
  FileHeader header;
  if (auto result = read_record(header, 0, opened); result != Result::ok)
    return outcome_in(opened, result);

  // As the applications find the parts: each behind the one before, by the count in its header.
  std::optional<int64_t> base;
  // A negative count gives no place to start from, and every key part is then listed as damaged.
  if (header.total_records >= 0)
    base = part_size(header.total_records, file_slot(opened).record_length);
  // The first entry is the master itself. The minimum keeps `subspan` within bounds when the list
  // is empty.
  for (const FileDescription* part : std::span(parts).subspan(std::min<size_t>(parts.size(), 1))) {
    const int node_size = part->record.record_length;
    KeyFileHeader key;
    const Result result = base ? read_bytes(bytes_of(key), *base, opened) : Result::end_of_file;
    if (result != Result::ok && result != Result::end_of_file) return outcome_in(opened, result);
    // A part whose header fits but whose state is not valid is damaged, yet its size still leads
    // to the next. Of three parts, a bad state in the first lists that one alone, while a header
    // that does not fit in the second lists the second and the third.
    const bool stands = result == Result::ok && key.fits(node_size);
    if (!stands || key.state != KeyState::valid) damaged.push_back(part->number());
    base = stands ? std::optional(*base + part_size(key.total_nodes, node_size)) : std::nullopt;
  }
  // When the headers show no damage, the failure of the first opening stands.
  return damaged.empty() ? outcome : Outcome{};
}

Result find_key_parts(FileDictionary& dictionary, int master, int32_t records, Slot slot,
                      std::vector<PartExtent>& found) {
  return find_key_parts_at(dictionary, master, part_size(records, file_slot(slot).record_length),
                           slot, found);
}

Result find_key_parts_at(FileDictionary& dictionary, int master, int64_t base, Slot slot,
                         std::vector<PartExtent>& found) {
  found.clear();
  const auto parts = dictionary.parts_of(master);
  for (size_t index = 1; index < parts.size(); ++index) {
    const int node_size = parts[index]->record.record_length;
    std::optional<int32_t> nodes;
    const Result result = look_for_key_part(base, node_size, slot, nodes);
    // Either the read failed, or the trail ends here and the result is `ok`. The parts found so
    // far stay in `found`.
    if (!nodes) return result;
    found.push_back({base, node_size, *nodes});
    base = found.back().end();
  }
  return Result::ok;
}

void set_file_size(FileDictionary& dictionary, int master, int32_t records,
                   std::span<const PartExtent> key_parts) {
  FileDescription* file = dictionary.find(master);
  if (!file) return;
  file->record.mark_built(records);
  size_t index = 0;
  for (const KeyFileEntry& entry : file->key_files()) {
    // Extents are matched to key files by position. With three key files and one extent, the first
    // gets the extent's count and the other two get `nodes_needed(records)`. The index moves on
    // even if the dictionary lacks the key file, so later ones keep their own extents.
    const int32_t nodes =
        index < key_parts.size() ? key_parts[index++].records : nodes_needed(records);
    if (FileDescription* key_file = dictionary.find(entry.file)) key_file->record.mark_built(nodes);
  }
}

Outcome update_fr_file_size(Slot master, int32_t records) {
  const CompanyId id = file_slot(master).company;
  const int number = file_slot(master).file_number;
  OpenFile file;
  FileDictionary dictionary;
  Result result = open_file_dictionary(id, OpenMode::exclusive, file, dictionary);
  if (result != Result::ok) return outcome_in_dictionary(id, result);

  // The applications find each key part by these counts, so one that stands keeps its own.
  std::vector<PartExtent> key_parts;
  result = find_key_parts(dictionary, number, records, master, key_parts);
  // Leaving before the counts are set keeps a failed read from being saved as a missing key part.
  if (result != Result::ok) return outcome_in(master, result);
  set_file_size(dictionary, number, records, key_parts);
  return outcome_in_dictionary(id, save_file_dictionary(id, dictionary, file));
}

int discriminating_byte(const FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value))
    return static_cast<Byte>(character_at(*text, 0));
  // The cast keeps the low eight bits: 300 is 0x12C and gives 0x2C, which is 44. A value that is
  // neither text nor a number gives 0.
  const auto* number = std::get_if<int32_t>(&value);
  return number ? static_cast<Byte>(*number) : 0;
}

}  // namespace korvo::fixer
