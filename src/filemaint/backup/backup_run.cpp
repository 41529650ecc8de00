#include "filemaint/backup/backup_run.h"

#include <list>

#include "core/process/reporting.h"
#include "core/records/host_errors.h"
#include "filemaint/backup/volume_writer.h"

namespace korvo {
namespace {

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
    VolumeWriter writer(entry, source, records, stamp_);
    do {
      const Result result = writer.write_piece(backup, disk_ + 1);
      if (!succeeded(result, writer.blames_source() ? name : backup)) return false;
    } while (!writer.is_finished() && change_disk());
    return writer.is_finished() && keep_unchanged(source, name);
  }

  /// A backup is of one state of the company: until the run ends, no program that takes the
  /// company's files to itself may change one that is on the backup. Programs that share them, as
  /// the applications do, may go on. The files are held out of the slots, which would not suffice.
  bool keep_unchanged(OpenFile& source, const FileName& name) {
    host::File& held = held_.emplace_back();
    held.swap(host_file(source));
    source.reset();
    return succeeded(result_of(FileOperation::lock, held.share()), name);
  }

  bool change_disk() {
    if (!remove_outdated_files()) return false;
    dialogue_.ask_for_disk(disk_ + 1);  // A stray Escape must not waste the disks written so far.
    while (holds_filled_disk()) {
      show_error(Result::wrong_disk, backup_label_file(selection_.folder).name);
      if (!dialogue_.ask_for_disk(disk_ + 1)) return false;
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

  /// The disks of an earlier backup have labels with the same numbers, but not this run's stamp.
  bool holds_filled_disk() const {
    const std::optional<DiskLabel> label = read_disk_label(selection_.folder);
    return label && label->stamp == stamp_;
  }

  bool start_disk() {
    ++disk_;
    return succeeded(write_disk_label(selection_.folder, disk_, stamp_),
                     backup_label_file(selection_.folder));
  }

  const BackupSelection& selection_;
  const BackupDialogue& dialogue_;
  const RunStamp stamp_ = new_run_stamp();
  BackupTable waiting_;
  std::list<host::File> held_;  ///< The files that are on the backup.
  int disk_ = 0;                ///< The number of the disk being written.
};

}  // namespace

RunEnd back_up_files(const BackupSelection& selection, const BackupTable& table,
                     const BackupDialogue& dialogue) {
  return BackupRun(selection, dialogue).run(table);
}

}  // namespace korvo
