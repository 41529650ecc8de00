/*
 * Opens a set of data files for a company and hands each request a slot. Files already open are
 * shared first; for the rest the dictionary is consulted, the masters and key files are checked
 * and planned, and the folders are looked up, all before a data file is opened. Then each master
 * is opened with its key parts behind it, and the requests take their shares of the results. A
 * failure carries the stage it came from, which decides the message and the file it names.
 * Requests succeed together or end with closed slots.
 */
#include "core/dictionary/file_set.h"

#include <algorithm>
#include <tuple>

#include "core/dictionary/field_table.h"
#include "core/dictionary/path_table.h"
#include "core/file_names.h"
#include "core/process/reporting.h"
#include "core/process/switching.h"
#include "core/records/replacement.h"

namespace korvo {
namespace {

using Failure = FileSetOptions::Failure;
using KeyParts = FileSetOptions::KeyParts;

/// Masters and key files that one call may open.
constexpr size_t kMaxDescriptors = 25;

// Points into the caller's requests and into the dictionary, so both must outlive the plan.
// `parts` has the master from the start, which `record()` relies on.
struct PlannedMaster {
  const OpenRequest* request;
  std::vector<const FileDescription*> parts;  ///< The master, then its key files.
  std::string folder{};

  const FileRecord& record() const { return parts.front()->record; }
};

/// Takes one more use of a file set that is open.
OpenFile share_open_file(const CompanyId& id, int file) {
  // The mode and access asked for are not compared: whoever shares a set gets it as it was first
  // opened.
  for (int16_t index = 0; index < kFileSlotCount; ++index) {
    FileSlot& entry = file_slot(Slot{index});
    const bool is_key_part = entry.kind == FileSlot::Kind::key_part;
    if (!is_key_part && entry.kind != FileSlot::Kind::master) continue;
    if (entry.company != id || entry.file_number != file) continue;
    // Uses are counted at the master, also for a key part, because the set stays open or closes as
    // one.
    ++(is_key_part ? file_slot(entry.master) : entry).use_count;
    return OpenFile(Slot{index});
  }
  return {};
}

/// A part that is not there at all, as after a shrink, is as damaged as one that is marked.
Result check_key_header(Slot slot) {
  KeyFileHeader header;
  const Result result = read_record(header, 0, slot);
  // The end of the file is judged below as damage; other read failures go back as they are.
  if (result != Result::ok && result != Result::end_of_file) return result;
  const bool valid = result == Result::ok && header.state == KeyState::valid &&
                     header.fits(file_slot(slot).record_length);
  return valid ? Result::ok : Result::key_part_damaged;
}

// Serves one call. It keeps references to the caller's company and options, which must outlive it.
class FileSetOpener {
 public:
  FileSetOpener(const CompanyId& id, const FileSetOptions& options)
      : id_(id), options_(options), dictionary_(options.dictionary) {}

  OpenOutcome open(std::span<const OpenRequest> requests) {
    // Settled first, because the mode in which the dictionary is opened depends on it.
    only_reads_ = std::ranges::all_of(
        requests, [](const OpenRequest& request) { return only_reads(request.mode); });
    // When this finds each file open already, the dictionary is not read at all.
    for (const OpenRequest& request : requests) *request.slot = share_open_file(id_, request.file);
    for (const OpenRequest& request : requests) {
      if (request.slot->is_open()) continue;
      if (auto outcome = plan(request); !outcome.ok()) return outcome;
    }
    if (auto outcome = find_folders(); !outcome.ok()) return outcome;

    // Keeps the new sets in use until the requests have taken their own shares, and lets go of
    // them when a later one fails.
    std::vector<OpenFile> masters(planned_.size());
    for (size_t index = 0; index < masters.size(); ++index) {
      if (auto outcome = open_master(planned_[index], masters[index]); !outcome.ok())
        return outcome;
    }
    // Requests for a master and its key file lead to one planned set, whose use count goes from 1
    // to 3 in this loop.
    for (const OpenRequest& request : requests) {
      if (!request.slot->is_open()) *request.slot = share_open_file(id_, request.file);
      // A key file that its master does not list.
      if (!request.slot->is_open()) return {Result::bad_description, OpenStage::key_description};
    }
    return {};
  }

 private:
  OpenOutcome load_dictionary() {
    // Set by the caller, or by an earlier pass through here, so the dictionary is read once at
    // most.
    if (dictionary_) return {};
    // Whoever reads a company's files must not find a commit of them half done.
    std::ignore = finish_interrupted_commits();
    OpenFile file;
    // Where the caller only reads, FR.DAT may be read while a change of it cannot be judged.
    const OpenMode mode = only_reads_ ? OpenMode::shared_reading : OpenMode::shared;
    if (auto result = open_record_file(file_dictionary_file(id_), mode, file);
        result != Result::ok) {
      return {result, OpenStage::dictionary_open};
    }
    dictionary_ = &loaded_;
    // The stage goes along even with success; `ok()` looks at the result alone.
    return {read_file_dictionary(file, loaded_), OpenStage::dictionary_read};
  }

  // Adds the master that the request leads to, with its key files, unless an earlier request has
  // planned it.
  OpenOutcome plan(const OpenRequest& request) {
    if (auto outcome = load_dictionary(); !outcome.ok()) return outcome;
    const FileDescription* master = dictionary_->find(request.file);
    if (!master) return {Result::file_not_described, OpenStage::file_lookup};
    // A key file is opened through its master, so the search moves on to that one.
    if (!master->record.is_master()) master = dictionary_->find(master->record.master);
    if (!master) return {Result::file_not_described, OpenStage::master_lookup};
    // Comparing addresses is enough, since both come from the same dictionary.
    if (std::ranges::any_of(planned_, [&](auto& each) { return each.parts.front() == master; }))
      return {};
    // Masters and key files share one count across the requests: a master with 24 key files
    // reaches the limit of 25, and one more is refused as a bad description.
    if (!is_usable_master(*master) || ++descriptors_ > kMaxDescriptors)
      return {Result::bad_description, OpenStage::master_description};

    // The first request to reach a master lends its mode and access to the whole set.
    planned_.push_back({&request, {master}});
    // A request for a key file then finds no slot at the end of `open` and fails there.
    if (options_.key_parts == KeyParts::left_closed) return {};
    for (const KeyFileEntry& entry : master->key_files()) {
      const FileDescription* key_file = dictionary_->find(entry.file);
      if (!key_file) return {Result::file_not_described, OpenStage::key_description};
      if (!is_usable_key_file(*key_file, *master) || ++descriptors_ > kMaxDescriptors)
        return {Result::bad_description, OpenStage::key_description};
      planned_.back().parts.push_back(key_file);
    }
    return {};
  }

  /// Masters without a path code lie in the current folder, as long as none before them had one.
  OpenOutcome find_folders() {
    if (id_.is_master()) return {};
    PathCode code = 0;
    std::string folder;
    for (PlannedMaster& master : planned_) {
      // The path table is read when the code changes: 0, 3, 3, 5 takes two reads. A 0 after a 3 is
      // looked up as well, and refused, because codes start at 1.
      if (master.record().path_code != code) {
        code = master.record().path_code;
        if (auto result = read_path_table_entry(code, folder); result != Result::ok)
          return {result, OpenStage::folder};
      }
      master.folder = folder;
    }
    return {};
  }

  OpenOutcome open_master(const PlannedMaster& planned, OpenFile& master) const {
    const int file = planned.record().file;
    if (id_.is_master()) {
      // The template has no file behind it, so a bare slot is enough.
      master = OpenFile(find_free_slot());
      if (!master.is_open()) return {Result::too_many_files, OpenStage::master_slot, file};
    } else if (auto result = open_record_file(data_file(id_, file, planned.folder),
                                              planned.request->mode, master);
               result != Result::ok) {
      return {result, OpenStage::data_file, file, planned.folder};
    }
    FileSlot& entry = file_slot(master);
    // Kind, company and file number are what `share_open_file` searches by; from here on the set
    // can be found.
    entry.kind = FileSlot::Kind::master;
    entry.use_count = 1;
    load_key_descriptors(entry, id_, *planned.parts.front(), planned.request->access);

    // Goes in order, because each part's base is worked out from the part before.
    for (size_t index = 1; index < planned.parts.size(); ++index) {
      if (auto result = open_key_part(planned, index, master); result != Result::ok)
        return {result, OpenStage::key_part, file};
    }
    return {};
  }

  Result open_key_part(const PlannedMaster& planned, size_t index, Slot master) const {
    std::vector<Slot>& key_slots = file_slot(master).key_slots;
    const Slot previous = key_slots.empty() ? master : key_slots.back();
    const Slot slot = find_free_slot();
    if (slot == Slot::none) return Result::too_many_files;

    FileSlot& entry = file_slot(slot);
    entry.kind = FileSlot::Kind::key_part;
    entry.master = master;
    // Entered with the master before the steps that can fail, so that the master knows this slot
    // even when the part is refused.
    key_slots.push_back(slot);
    load_key_descriptors(entry, id_, *planned.parts[index], planned.request->access);
    if (id_.is_master()) return Result::ok;

    const bool by_headers = options_.key_parts == KeyParts::by_headers;
    // Starts from the count in the dictionary; with `by_headers` the header of the previous part
    // in the file replaces it.
    FileHeader before = FileHeader::empty(planned.parts[index - 1]->record.records_built);
    if (by_headers && read_record(before, 0, previous) != Result::ok)
      return Result::key_part_damaged;
    // A negative count would put this part in front of the previous one.
    if (before.total_records < 0) return Result::key_part_damaged;
    // The bases add up: the third part begins after the sizes of the first two. The base must be
    // set before the header is read through this slot.
    entry.base_offset = file_slot(previous).base_offset +
                        part_size(before.total_records, file_slot(previous).record_length);
    return by_headers ? check_key_header(slot) : Result::ok;
  }

  const CompanyId& id_;
  const FileSetOptions& options_;
  // May point at `loaded_`, as the planned parts then do too, so the opener must not be copied or
  // moved.
  const FileDictionary* dictionary_;
  FileDictionary loaded_;
  std::vector<PlannedMaster> planned_;
  size_t descriptors_ = 0;
  bool only_reads_ = false;  ///< Every request.
};

void report_open_error(const OpenOutcome& outcome, const CompanyId& id,
                       const FileSetOptions& options) {
  if (options.failure == Failure::silent) return;
  // Relies on the order of `OpenStage`, in which the dictionary's own stages come first.
  if (options.failure == Failure::shown && outcome.stage <= OpenStage::dictionary_read) return;

  // A failure in the folder stage puts "07:" in front of the file name.
  const std::string stage = options.shows_stage ? format_to_buffer("%02d:", outcome.stage) : "";
  const auto [result, insert] = explain_open_failure(id, outcome);
  show_error(Location::file_set, result, stage + insert);
  if (options.failure == Failure::leaves_program) goto_program("P00");
}

}  // namespace

FileFailure explain_open_failure(const CompanyId& id, const OpenOutcome& outcome) {
  // Up to the folder stage the dictionary is named, afterwards the data file in the folder where
  // it was sought.
  const FileName file = outcome.blames_dictionary() ? file_dictionary_file(id)
                                                    : data_file(id, outcome.file, outcome.folder);
  return explain_file_failure(outcome.result, file.path(), file.name);
}

OpenOutcome open_company_files(const CompanyId& id, std::span<const OpenRequest> requests,
                               const FileSetOptions& options) {
  // Earlier uses are given up first, so that the search for open files does not count them.
  for (const OpenRequest& request : requests) request.slot->reset();
  OpenOutcome outcome = FileSetOpener(id, options).open(requests);
  if (outcome.ok()) return outcome;
  // Slots that were merely shared are closed too. This comes before the report, which may leave
  // the program.
  for (const OpenRequest& request : requests) request.slot->reset();
  report_open_error(outcome, id, options);
  return outcome;
}

}  // namespace korvo
