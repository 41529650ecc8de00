#include "filemaint/backup/restore_run.h"

#include <list>

#include "core/process/reporting.h"
#include "core/records/probe.h"
#include "core/records/replacement.h"
#include "engines/initializer.h"
#include "filemaint/backup/live_files.h"
#include "filemaint/backup/volume_reader.h"

namespace korvo {
namespace {

/// The data part gets the backed-up capacity. The key parts keep the nodes wanted, unless those
/// were meant for fewer records or are more than the file could ever use.
Result initialize_data_file_quiet(FileDictionary& dictionary, int master, int32_t records,
                                  Slot file) {
  const std::vector<FileDescription*> parts = dictionary.parts_of(master);
  for (size_t index = 1; index < parts.size(); ++index) {
    const int32_t planned = parts.front()->record.records_wanted;
    BigEndian<int32_t>& nodes = parts[index]->record.records_wanted;
    if (records > planned) nodes = std::max(nodes.value(), nodes_needed(records));
    if (nodes < 0 || nodes - 1 > std::max(records, planned)) nodes = nodes_needed(records);
  }
  return build_empty_data_file(dictionary, master, file,
                               {.records = records, .key_state = KeyState::damaged});
}

/// For FR.DAT and PL.DAT, which have nothing behind their records.
RestoreTarget plain_target(const BackupFileEntry& entry, const FileName& name, Slot file) {
  return {name, file, [length = entry.record_length, file](const FileHeader& header) {
            return write_free_records({.record_length = length}, 1, header.highest_used, file);
          }};
}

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
    bool has_restored = false;
    // By index, since the table changes when FR.DAT comes back.
    for (size_t index = 0; index < table_.size(); ++index) {  // NOLINT(modernize-loop-convert)
      const BackupFileEntry entry = table_[index];
      if (!selection_.includes(entry)) continue;
      const Fetched fetched = restore_backup_file(entry);
      has_restored |= fetched == Fetched::whole;
      if (fetched == Fetched::whole) continue;

      dialogue_.on_progress(entry.code, RestoreState::not_restored);
      if (fetched == Fetched::quit || entry.code != kLayoutsCode) return RunEnd::incomplete;
      is_complete &= fetched == Fetched::absent;
    }
    return has_restored && rebuild_file_sizes() && is_complete ? RunEnd::complete
                                                               : RunEnd::incomplete;
  }

  RunEnd restore_missing_dictionaries() {
    if (!reader_.insert_next_disk()) return RunEnd::declined;
    for (const BackupFileEntry& entry : list_company_files({})) {
      if (entry.code != kLayoutsCode && is_missing(entry.code) &&
          restore_backup_file(entry) != Fetched::whole) {
        return RunEnd::incomplete;
      }
    }
    return RunEnd::complete;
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
    if (!entry.is_data_file() && entry.code != kFileDictionaryCode)
      return restore_plain_file(entry, name);

    const Fetched fetched =
        entry.is_data_file() ? fetch_data_file(entry, name) : fetch_file_dictionary(entry);
    if (fetched != Fetched::whole) return fetched;
    pending_codes_.push_back(entry.code);
    return is_all_or_nothing_ || commit(name) ? Fetched::whole : Fetched::failed;
  }

  Fetched restore_plain_file(const BackupFileEntry& entry, const FileName& name) {
    Replacement file;
    if (show_error(file.begin(name), name.name) != Result::ok) return Fetched::failed;
    const Fetched fetched = reader_.read_file(entry, plain_target(entry, name, file));
    if (fetched != Fetched::whole) return fetched;
    if (show_error(file.commit(), name.name) != Result::ok) return Fetched::failed;
    dialogue_.on_progress(entry.code, RestoreState::restored);
    return Fetched::whole;
  }

  Fetched fetch_data_file(const BackupFileEntry& entry, const FileName& name) {
    Replacement& file = pending_files_.emplace_back();
    if (show_error(file.begin(name), name.name) != Result::ok) return Fetched::failed;
    const auto prepare = [&](const FileHeader& header) {
      return initialize_data_file_quiet(dictionary_, entry.code, header.total_records, file);
    };
    return reader_.read_file(entry, {name, file, prepare});
  }

  Fetched fetch_file_dictionary(const BackupFileEntry& entry) {
    WorkFile file;
    if (!succeeded(file.create(replacement_name(dictionary_name_.path())))) return Fetched::failed;
    const Fetched fetched = reader_.read_file(entry, plain_target(entry, dictionary_name_, file));
    if (fetched != Fetched::whole) return fetched;
    FileDictionary restored;
    if (read_file_dictionary(file, restored) != Result::ok || !restored.find(kWorkFolderFile)) {
      show_error(Result::bad_backup_file, selection_.backup_file(entry).name);
      return Fetched::failed;
    }

    // After a conversion no FR.DAT could describe a mixture of live and restored files.
    is_all_or_nothing_ = !describes_same_layouts(restored, dictionary_);
    adopt_live_files(restored, dictionary_);
    measure_data_files(selection_.company, restored);
    dictionary_ = std::move(restored);
    dictionary_state_ = Result::ok;
    table_ = list_company_files(dictionary_);
    dialogue_.on_new_table(table_);
    return Fetched::whole;
  }

  bool rebuild_file_sizes() {
    if (!succeeded(dictionary_state_)) return false;
    if (is_all_or_nothing_ && !commit(dictionary_name_)) return false;
    dialogue_.on_rebuilding();
    if (measure_data_files(selection_.company, dictionary_) && !commit(dictionary_name_))
      return false;
    dialogue_.on_rebuilt();
    return true;
  }

  /// FR.DAT and the data files that wait for it: all of them or none.
  bool commit(const FileName& blamed) {
    Replacement dictionary;
    if (!succeeded(dictionary.begin(dictionary_name_, {.held = held_dictionary_})) ||
        !succeeded(write_file_dictionary(dictionary_, dictionary))) {
      return false;
    }
    std::vector<Replacement*> files;
    for (Replacement& file : pending_files_) files.push_back(&file);
    files.push_back(&dictionary);
    if (show_error(Replacement::commit_together(files), blamed.name) != Result::ok) return false;

    held_dictionary_ = dictionary.take_new_file();
    pending_files_.clear();
    for (const int code : std::exchange(pending_codes_, {}))
      dialogue_.on_progress(code, RestoreState::restored);
    return true;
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
  FileDictionary dictionary_;  ///< What FR.DAT holds after the next commit.
  Result dictionary_state_ = Result::ok;
  BackupTable table_;
  std::list<Replacement> pending_files_;
  std::vector<int> pending_codes_;
  bool is_all_or_nothing_ = false;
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
