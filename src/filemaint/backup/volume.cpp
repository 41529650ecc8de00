#include "filemaint/backup/volume.h"

#include <chrono>

namespace korvo {
namespace {

using DiskNumber = LittleEndian<int16_t>;

/// Puts the fraction in both halves of a word, so that it stirs every bit of the seconds.
constexpr uint32_t kBothHalves = 0x10001U;
/// Odd and near 2^32 divided by the golden ratio, so that the product spreads every input bit
/// over the high half, which the check keeps.
constexpr uint32_t kSpreader = 0x9E3779B1U;
constexpr int kHighHalf = 16;

/// Never 0, so that zeros, which a file holds where nothing was written, are no stamp. The values
/// are those that stored stamps were checked with.
constexpr uint16_t check_of(uint32_t started, uint16_t fraction) {
  const uint32_t mixed = (started ^ (uint32_t{fraction} * kBothHalves)) * kSpreader;
  return static_cast<uint16_t>((mixed >> kHighHalf) | 1);
}

}  // namespace

RunStamp new_run_stamp() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto second = floor<seconds>(now);
  const auto started = static_cast<uint32_t>(second.count());
  const auto fraction = static_cast<uint16_t>(duration_cast<nanoseconds>(now - second).count() *
                                              65536 / nanoseconds(seconds(1)).count());
  return {started, fraction, check_of(started, fraction)};
}

bool is_earlier(const RunStamp& a, const RunStamp& b) {
  return std::pair(a.started.value(), a.fraction.value()) <
         std::pair(b.started.value(), b.fraction.value());
}

std::optional<RunStamp> stamp_in(const RunStamp& bytes) {
  if (bytes.check != check_of(bytes.started, bytes.fraction)) return std::nullopt;
  return bytes;
}

Result write_disk_label(const std::string& folder, int disk, const RunStamp& stamp) {
  OpenFile file;
  Result result = create_record_file(backup_label_file(folder), CreateMode::overwrite, file);
  if (result == Result::ok) result = write_record(DiskNumber(static_cast<int16_t>(disk)), 0, file);
  if (result == Result::ok) result = write_bytes(bytes_of(stamp), sizeof(DiskNumber), file);
  if (result == Result::ok) result = sync_record_file(file);
  return result == Result::ok ? result : Result::label_not_written;
}

std::optional<DiskLabel> read_disk_label(const std::string& folder) {
  OpenFile file;
  DiskNumber disk;
  RunStamp stamp;
  int64_t size = 0;
  if (open_record_file(backup_label_file(folder), OpenMode::exclusive, file) != Result::ok ||
      read_record(disk, 0, file) != Result::ok || record_file_size(size, file) != Result::ok) {
    return std::nullopt;
  }
  // The label of a backup without stamps ends with its number. One of any other length, or whose
  // stamp fails its check, is damaged: taken for one without a stamp, it would let the files of
  // any run pass.
  if (size == int64_t{sizeof(disk)}) return DiskLabel{disk};
  if (size != int64_t{sizeof(disk) + sizeof(stamp)} ||
      read_bytes(bytes_of(stamp), sizeof(disk), file) != Result::ok || !stamp_in(stamp)) {
    return std::nullopt;
  }
  return DiskLabel{disk, stamp};
}

}  // namespace korvo
