#include "filemaint/backup/restore_run.h"

#include "core/base/text.h"
#include "core/process/reporting.h"
#include "core/records/host_errors.h"
#include "core/records/probe.h"
#include "core/records/recovery.h"
#include "core/records/replacement.h"
#include "engines/initializer.h"
#include "filemaint/backup/live_files.h"
#include "filemaint/backup/volume_reader.h"
#include "platform/files/disk.h"

namespace korvo {
namespace {

/// The data part gets the backed-up capacity. The key parts keep the nodes wanted, unless those
/// were meant for fewer records or are more than the file could ever use.
void plan_key_parts(FileDictionary& dictionary, int master, int32_t records) {
  const std::vector<FileDescription*> parts = dictionary.parts_of(master);
  for (size_t index = 1; index < parts.size(); ++index) {
    const int32_t planned = parts.front()->record.records_wanted;
    BigEndian<int32_t>& nodes = parts[index]->record.records_wanted;
    if (records > planned) nodes = std::max(nodes.value(), nodes_needed(records));
    if (nodes < 0 || nodes - 1 > std::max(records, planned)) nodes = nodes_needed(records);
  }
}

/// Of a message window.
constexpr int64_t kLineWidth = 60;

/// For FR.DAT and PL.DAT, which have nothing behind their records. The room for the records in use
/// is taken first, and `wanted` is how much that is.
RestoreTarget plain_target(const BackupFileEntry& entry, const FileName& name, Slot file,
                           int64_t& wanted) {
  const PartExtent records{.record_length = entry.record_length};
  return {.name = name,
          .file = file,
          .prepare =
              [records, file, &wanted](const FileHeader& header) {
                wanted = records.offset_of(header.highest_used + 1);
                return extend_record_file(wanted, file);
              },
          .finish =
              [records, file](const FileHeader& header, int64_t next_record) {
                return write_free_records(records, next_record, header.highest_used, file);
              }};
}

/// Every file comes back into a work file, and all of them replace the company's own in one commit
/// at the end, with FR.DAT brought in line with the data files. Until then nothing of the company
/// changes, and the work files are out of the file slots, however many there are.
class RestoreRun {
 public:
  RestoreRun(const BackupSelection& selection, const RestoreDialogue& dialogue)
      : selection_(selection),
        dialogue_(dialogue),
        reader_(selection, dialogue.ask_for_disk),
        dictionary_name_(dictionary_file_of(selection.company, kFileDictionaryCode)) {}

  RunEnd restore_selection() {
    if (!reader_.insert_next_disk()) return RunEnd::declined;
    if (!hold_dictionary()) return RunEnd::incomplete;
    bool is_complete = true;
    // By index, since the table changes when FR.DAT comes back.
    for (size_t index = 0; index < table_.size(); ++index) {  // NOLINT(modernize-loop-convert)
      const BackupFileEntry entry = table_[index];
      if (!selection_.includes(entry)) continue;
      const Fetched fetched = restore_backup_file(entry);
      if (fetched == Fetched::whole) continue;

      dialogue_.on_progress(entry.code, RestoreState::not_restored);
      if (fetched == Fetched::quit || fetched == Fetched::mixed || entry.code != kLayoutsCode) {
        abandon();
        return RunEnd::incomplete;
      }
      is_complete &= fetched == Fetched::absent;
    }
    if (staged_codes_.empty()) return RunEnd::incomplete;
    return rebuild_file_sizes() && is_complete ? RunEnd::complete : RunEnd::incomplete;
  }

  RunEnd restore_missing_dictionaries() {
    if (!reader_.insert_next_disk()) return RunEnd::declined;
    for (const BackupFileEntry& entry : list_company_files({})) {
      if (entry.code != kLayoutsCode && is_missing(entry.code) &&
          restore_backup_file(entry) != Fetched::whole) {
        abandon();
        return RunEnd::incomplete;
      }
    }
    return stage_file_dictionary() && commit() ? RunEnd::complete : RunEnd::incomplete;
  }

 private:
  bool is_missing(int code) const {
    return probe_record_file(dictionary_file_of(selection_.company, code)) == Result::not_found;
  }

  /// An FR.DAT that cannot be read is no obstacle: it may be what is to be restored.
  bool hold_dictionary() {
    const Result opened = open_record_file(dictionary_name_, OpenMode::exclusive, held_dictionary_);
    if (opened != Result::ok && opened != Result::not_found) return succeeded(opened);
    dictionary_state_ = opened == Result::ok ? read_file_dictionary(held_dictionary_, dictionary_)
                                             : Result::file_dictionary_missing;
    if (dictionary_state_ != Result::ok) dictionary_ = {};
    table_ = list_company_files(dictionary_);
    return true;
  }

  Fetched restore_backup_file(const BackupFileEntry& entry) {
    dialogue_.on_progress(entry.code, RestoreState::restoring);
    FileName name;
    if (locate_company_file(selection_.company, entry, name) != Result::ok) return Fetched::failed;
    // Nothing is ever made in the place of a link that leads to nothing.
    if (const std::string link = link_to_nothing_of(name.path()); !link.empty()) {
      show_error(Result::link_to_nothing, link);
      return Fetched::failed;
    }
    if (entry.code == kFileDictionaryCode) return fetch_file_dictionary(entry);
    if (entry.is_data_file() && !make_missing_folder(name)) return Fetched::failed;

    Replacement file;
    if (show_error(file.begin(name), name.name) != Result::ok) return Fetched::failed;
    wanted_ = 0;
    const Fetched fetched =
        entry.is_data_file() ? fetch_data_file(entry, name, file)
                             : reader_.read_file(entry, plain_target(entry, name, file, wanted_));
    if (fetched == Fetched::no_room) return refuse_for_room(entry.code, name, file);
    if (fetched != Fetched::whole) return fetched;
    if (entry.is_data_file()) {
      measure_data_file(dictionary_, entry.code, file);
      restored_files_.push_back(entry.code);
      is_dictionary_changed_ = true;
    }
    return stage(entry.code, file, name);
  }

  /// A data folder that is not there, as once the link that led to a disk lost for good has been
  /// deleted, is made where the location names it. A link that leads to nothing was refused above.
  static bool make_missing_folder(const FileName& name) {
    if (name.folder.empty()) return true;
    const host::Status made = host::make_folder(name.folder);
    return made == std::errc::file_exists ||
           show_error(result_of(FileOperation::create, made), name.folder) == Result::ok;
  }

  /// The records come back into an empty data file for the backed-up capacity, with damaged keys.
  Fetched fetch_data_file(const BackupFileEntry& entry, const FileName& name, Slot file) {
    const auto prepare = [&](const FileHeader& header) {
      plan_key_parts(dictionary_, entry.code, header.total_records);
      const Result result =
          empty_data_file_length(dictionary_, entry.code, header.total_records, wanted_);
      return result == Result::ok ? extend_record_file(wanted_, file) : result;
    };
    const auto finish = [&](const FileHeader& header, int64_t next_record) {
      return build_empty_data_file(dictionary_, entry.code, file,
                                   {.records = header.total_records,
                                    .key_state = KeyState::damaged,
                                    .records_written = next_record});
    };
    return reader_.read_file(entry, {name, file, prepare, finish});
  }

  Fetched fetch_file_dictionary(const BackupFileEntry& entry) {
    WorkFile file;
    if (!succeeded(file.create(work_file_for(dictionary_name_.path())))) return Fetched::failed;
    wanted_ = 0;
    const Fetched fetched =
        reader_.read_file(entry, plain_target(entry, dictionary_name_, file, wanted_));
    if (fetched == Fetched::no_room) return refuse_for_room(entry.code, dictionary_name_, file);
    if (fetched != Fetched::whole) return fetched;
    FileDictionary restored;
    if (read_file_dictionary(file, restored) != Result::ok || !restored.find(kWorkFolderFile)) {
      show_error(Result::bad_backup_file, selection_.backup_file(entry).name);
      return Fetched::failed;
    }

    adopt_live_files(restored, dictionary_);
    measure_data_files(selection_.company, restored);
    dictionary_ = std::move(restored);
    dictionary_state_ = Result::ok;
    is_dictionary_changed_ = true;
    // FR.DAT is written anew once the data files are in, and it joins the commit then.
    staged_codes_.push_back(entry.code);
    table_ = list_company_files(dictionary_);
    dialogue_.on_new_table(table_);
    return Fetched::whole;
  }

  /// The file is whole: it waits on the disk for the commit, out of its slots.
  Fetched stage(int code, Replacement& file, const FileName& name) {
    if (const Result flushed = flush_record_file(file); flushed == Result::disk_full) {
      return refuse_for_room(code, name, file);
    } else if (show_error(flushed, name.name) != Result::ok) {
      return Fetched::failed;
    }
    room_on(staged_, name).bytes += length_of(file);
    batch_.take_over(file);
    staged_codes_.push_back(code);
    if (blamed_.empty()) blamed_ = name.name;
    return Fetched::whole;
  }

  /// The sizes of the data files that did not come back may have changed since FR.DAT was read
  /// or backed up. The restored ones were measured as they came.
  bool rebuild_file_sizes() {
    if (dictionary_state_ != Result::ok) {
      // Without FR.DAT there are no sizes to bring in line, and what came back stands alone.
      if (!commit()) return false;
      succeeded(dictionary_state_);
      return false;
    }
    dialogue_.on_rebuilding();
    is_dictionary_changed_ |= measure_data_files(selection_.company, dictionary_, restored_files_);
    if (!stage_file_dictionary() || !commit()) return false;
    dialogue_.on_rebuilt();
    return true;
  }

  bool stage_file_dictionary() {
    if (!is_dictionary_changed_) return true;
    Replacement file;
    Result result = file.begin(dictionary_name_, {.held = held_dictionary_});
    if (result == Result::ok) result = write_file_dictionary(dictionary_, file);
    if (result == Result::ok) result = flush_record_file(file);
    if (result == Result::disk_full) {
      wanted_ = 0;
      refuse_for_room(kFileDictionaryCode, dictionary_name_, file);
      abandon();
      return false;
    }
    if (!succeeded(result)) {
      abandon();
      return false;
    }
    batch_.take_over(file);
    if (blamed_.empty()) blamed_ = dictionary_name_.name;
    return true;
  }

  /// Every file that came back, or after a failure none.
  bool commit() {
    if (staged_codes_.empty()) return true;
    // The keys are rebuilt empty: should the commit be finished by another program, that says so.
    const Closing closing{.message = Result::key_part_damaged,
                          .insert = company_file(selection_.company, "??").name};
    // A restore of every file puts the company back whole, which clears a change of it whose
    // record no longer tells all that it changed.
    if (!selection_.code)
      ReplacingStrandedCommits::puts_back_whole(
          upper_case_string(selection_.company.application + selection_.company.company));
    if (show_error(batch_.commit(closing), blamed_) != Result::ok) {
      abandon();
      return false;
    }
    for (const int code : std::exchange(staged_codes_, {}))
      dialogue_.on_progress(code, RestoreState::restored);
    return true;
  }

  /// The files that were whole are not restored either.
  void abandon() {
    for (const int code : std::exchange(staged_codes_, {}))
      dialogue_.on_progress(code, RestoreState::not_restored);
  }

  /// What the files that wait for the commit take on one disk.
  struct Room {
    host::Disk disk;
    int64_t bytes = 0;
  };

  /// On the disk where the file lies, or would be made. One that cannot be told is named by the
  /// file's folder.
  static Room& room_on(std::vector<Room>& rooms, const FileName& name) {
    host::Disk disk;
    if (!host::disk_of(name.path(), disk).ok()) disk = {.mount_point = name.folder};
    const auto found =
        std::ranges::find(rooms, disk.device, [](const Room& room) { return room.disk.device; });
    return found != rooms.end() ? *found : rooms.emplace_back(Room{disk});
  }

  /// The old files stay until the commit, so the new ones need room of their own, all at once. Only
  /// the files up to this one are known, and FR.DAT, which is written anew at the end: the room is
  /// taken file by file. The disk that lacks it comes first. No line is longer than a message
  /// window is wide, unless a folder alone is.
  Fetched refuse_for_room(int code, const FileName& name, Slot file) const {
    std::vector<Room> needed = staged_;
    room_on(needed, name).bytes += std::max(wanted_, length_of(file));
    const uint64_t short_disk = room_on(needed, name).disk.device;
    const bool is_dictionary_to_come = code != kFileDictionaryCode &&
                                       dictionary_state_ == Result::ok &&
                                       (is_dictionary_changed_ || code < kCompanyDictionaryCode);
    if (is_dictionary_to_come)
      room_on(needed, dictionary_name_).bytes += written_length(dictionary_);
    std::stable_partition(needed.begin(), needed.end(),
                          [&](const Room& room) { return room.disk.device == short_disk; });

    std::string lines = format_to_buffer("For %s", name.name);
    if (!staged_.empty()) lines += " and the files before it";
    if (is_dictionary_to_come) lines += format_to_buffer(", with %s", dictionary_name_.name);
    lines += ':';
    for (const Room& room : needed) {
      const std::string bytes = format_to_buffer("%ld bytes on", room.bytes);
      const bool fits = std::ssize(bytes) + 1 + std::ssize(room.disk.mount_point) <= kLineWidth;
      lines += format_to_buffer("\n%s%s%s", bytes, fits ? " " : "\n", room.disk.mount_point);
    }
    if (needed.size() > 1) lines += "\nThe first of these disks has too little room.";
    show_error(Result::restore_needs_room, lines);
    return Fetched::failed;
  }

  /// As far as it is known: a work file whose deferred writes have failed may be longer.
  static int64_t length_of(Slot file) {
    int64_t size = 0;
    return record_file_size(size, file) == Result::ok ? size : 0;
  }

  /// Of something done to FR.DAT.
  bool succeeded(Result result) const {
    return show_error(result, dictionary_name_.name) == Result::ok;
  }

  const BackupSelection& selection_;
  const RestoreDialogue& dialogue_;
  VolumeReader reader_;
  FileName dictionary_name_;
  OpenFile held_dictionary_;
  FileDictionary dictionary_;  ///< What FR.DAT holds after the commit.
  Result dictionary_state_ = Result::ok;
  bool is_dictionary_changed_ = false;
  BackupTable table_;
  ReplacementBatch batch_;
  std::vector<int> staged_codes_;    ///< In the order in which they came back.
  std::vector<int> restored_files_;  ///< The data files among them.
  std::string blamed_;               ///< For a commit that fails.
  std::vector<Room> staged_;         ///< The length of the files that wait for the commit, by disk.
  int64_t wanted_ = 0;               ///< The room that the file being restored takes.
};

}  // namespace

RunEnd restore_files(const BackupSelection& selection, const RestoreDialogue& dialogue) {
  return RestoreRun(selection, dialogue).restore_selection();
}

RunEnd restore_missing_dictionaries(const BackupSelection& selection,
                                    const RestoreDialogue& dialogue) {
  return RestoreRun(selection, dialogue).restore_missing_dictionaries();
}

}  // namespace korvo
