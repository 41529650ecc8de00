#include "filemaint/backup/backup_run.h"

#include "core/process/reporting.h"
#include "filemaint/backup/volume_writer.h"

namespace korvo {
namespace {

/// The last piece that was written on a disk. It tells this run's disks from those of an earlier
/// backup, whose labels hold the same numbers.
struct Fingerprint {
  FileName file;
  BackupHeader header;

  bool is_in_drive() const {
    OpenFile opened;
    BackupHeader found;
    return open_record_file(file, OpenMode::shared, opened) == Result::ok &&
           read_record(found, 0, opened) == Result::ok &&
           compare_bytes(bytes_of(found), bytes_of(header)) == 0;
  }
};

class BackupRun {
 public:
  BackupRun(const BackupSelection& selection, const BackupDialogue& dialogue)
      : selection_(selection), dialogue_(dialogue) {}

  RunEnd run(const BackupTable& table) {
    for (const BackupFileEntry& entry : table) {
      if (selection_.includes(entry)) waiting_.push_back(entry);
    }
    if (!dialogue_.ask_for_disk(1)) return RunEnd::declined;
    if (!start_disk()) return RunEnd::incomplete;
    while (!waiting_.empty()) {
      const BackupFileEntry entry = waiting_.front();
      waiting_.erase(waiting_.begin());
      if (!back_up(entry)) return RunEnd::incomplete;
      dialogue_.on_complete(entry.code);
    }
    return RunEnd::complete;
  }

 private:
  int disk() const { return static_cast<int>(disks_.size()); }

  static bool succeeded(Result result, const FileName& file) {
    return show_error(result, file.name) == Result::ok;
  }

  /// An earlier backup of the file is not touched until the source has proved readable. The source
  /// is only read, so a company whose change cannot be judged is saved as it is, and so is a file
  /// on a read-only disk.
  bool back_up(const BackupFileEntry& entry) {
    FileName name;
    OpenFile source;
    int32_t records = 0;
    if (locate_company_file(selection_.company, entry, name) != Result::ok ||
        !succeeded(open_record_file(name, OpenMode::reading, source), name) ||
        !succeeded(count_source_records(entry, source, records), name)) {
      return false;
    }
    dialogue_.on_start(entry.code);

    const FileName backup = selection_.backup_file(entry);
    VolumeWriter writer(entry, source, records);
    do {
      const Result result = writer.write_piece(backup, disk() + 1);
      if (!succeeded(result, writer.blames_source() ? name : backup)) return false;
      if (const auto& header = writer.header()) disks_.back() = {backup, *header};
    } while (!writer.is_finished() && change_disk());
    return writer.is_finished();
  }

  bool change_disk() {
    if (!remove_outdated_files()) return false;
    dialogue_.ask_for_disk(disk() + 1);  // A stray Escape must not waste the disks written so far.
    while (holds_filled_disk()) {
      show_error(Result::wrong_disk, backup_label_file(selection_.folder).name);
      if (!dialogue_.ask_for_disk(disk() + 1)) return false;
    }
    return start_disk();
  }

  /// A restore takes a file from the first disk that has one, so an earlier backup of a file that
  /// is still to come must not stay on this one.
  bool remove_outdated_files() const {
    return std::ranges::all_of(waiting_, [this](const BackupFileEntry& entry) {
      const FileName backup = selection_.backup_file(entry);
      OpenFile outdated;
      const Result result = open_record_file(backup, OpenMode::exclusive, outdated);
      return result == Result::not_found ||
             succeeded(result == Result::ok ? delete_record_file(outdated) : result, backup);
    });
  }

  bool holds_filled_disk() const {
    const int label = read_disk_label(selection_.folder).value_or(0);
    if (label < 1 || label > disk()) return false;
    const std::optional<Fingerprint>& fingerprint = disks_[label - 1];
    return !fingerprint || fingerprint->is_in_drive();
  }

  bool start_disk() {
    disks_.emplace_back();
    return succeeded(write_disk_label(selection_.folder, disk()),
                     backup_label_file(selection_.folder));
  }

  const BackupSelection& selection_;
  const BackupDialogue& dialogue_;
  BackupTable waiting_;
  std::vector<std::optional<Fingerprint>> disks_;
};

}  // namespace

RunEnd back_up_files(const BackupSelection& selection, const BackupTable& table,
                     const BackupDialogue& dialogue) {
  return BackupRun(selection, dialogue).run(table);
}

}  // namespace korvo
