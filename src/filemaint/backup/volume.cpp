#include "filemaint/backup/volume.h"

namespace korvo {
namespace {

using DiskLabel = LittleEndian<int16_t>;

}  // namespace

Result write_disk_label(const std::string& folder, int disk) {
  OpenFile file;
  Result result = create_record_file(backup_label_file(folder), CreateMode::overwrite, file);
  if (result == Result::ok) result = write_record(DiskLabel(static_cast<int16_t>(disk)), 0, file);
  if (result == Result::ok) result = sync_record_file(file);
  return result == Result::ok ? result : Result::label_not_written;
}

std::optional<int> read_disk_label(const std::string& folder) {
  OpenFile file;
  DiskLabel label;
  if (open_record_file(backup_label_file(folder), OpenMode::exclusive, file) != Result::ok ||
      read_record(label, 0, file) != Result::ok) {
    return std::nullopt;
  }
  return label.value();
}

}  // namespace korvo
