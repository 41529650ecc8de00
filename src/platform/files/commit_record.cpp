#include "platform/files/commit_record.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>

namespace korvo::host {
namespace {

// The record: the tag, the number of entries, each entry (the work file's length and digest, then
// the work file's and the target's names, each after its length), the number of records that the
// commit clears and their names, and once the record is complete a checksum of everything before
// it. All numbers are big-endian.
constexpr std::array<std::uint8_t, 8> kTag = {'K', 'V', 'C', 'O', 'M', 'M', 'T', '2'};
/// The first form, which knew its files by device and inode: its files cannot be judged.
constexpr std::array<std::uint8_t, 8> kFirstTag = {'K', 'V', 'C', 'O', 'M', 'M', 'I', 'T'};

// The widths of the record's numbers, in bytes.
constexpr int kCountWidth = 4;   ///< Of files, or of records cleared.
constexpr int kSizeWidth = 8;    ///< A length, a digest, or in the first form a device or inode.
constexpr int kLengthWidth = 2;  ///< A name's.
constexpr int kSumWidth = 4;

/// No commit names more files than would fill this.
constexpr std::int64_t kLongestRecord = std::int64_t{1} << 20;

void put(std::vector<std::uint8_t>& bytes, std::uint64_t value, int width) {
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put(std::vector<std::uint8_t>& bytes, const std::string& text) {
  put(bytes, text.size(), kLengthWidth);
  bytes.insert(bytes.end(), text.begin(), text.end());
}

/// FNV-1a.
std::uint32_t checksum_of(Data bytes) {
  std::uint32_t sum = 2166136261U;
  for (const std::uint8_t byte : bytes) sum = (sum ^ byte) * 16777619U;
  return sum;
}

/// Reads the record from the front; every read fails once it runs past the end.
class Reader {
 public:
  explicit Reader(Data bytes) : bytes_(bytes) {}

  bool take(std::uint64_t& value, int width) {
    if (!has(width)) return false;
    value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | bytes_[at_++];
    return true;
  }

  bool take(std::string& text) {
    std::uint64_t length = 0;
    if (!take(length, kLengthWidth) || !has(length)) return false;
    text.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + length));
    at_ += length;
    return true;
  }

  bool take(CommitEntry& entry) {
    std::uint64_t size = 0;
    if (!take(size, kSizeWidth) || !take(entry.digest, kSizeWidth)) return false;
    entry.size = static_cast<std::int64_t>(size);
    return take(entry.work) && take(entry.target);
  }

  std::size_t at() const { return at_; }
  bool at_end() const { return at_ == bytes_.size(); }

 private:
  bool has(std::uint64_t count) const { return bytes_.size() - at_ >= count; }

  Data bytes_;
  std::size_t at_ = 0;
};

struct Contents {
  bool is_record = false;  ///< Its tag is whole.
  bool is_judged_by_contents = true;
  std::vector<CommitEntry> entries;  ///< Those that were whole, when the record is not complete.
  std::vector<std::string> clears;
  bool complete = false;
};

Contents contents_of(Data bytes) {
  Contents contents;
  Reader reader(bytes);
  std::uint64_t tag = 0, count = 0, cleared = 0, sum = 0;
  if (!reader.take(tag, kTag.size())) return contents;
  contents.is_judged_by_contents = std::ranges::equal(bytes.first(kTag.size()), kTag);
  contents.is_record =
      contents.is_judged_by_contents || std::ranges::equal(bytes.first(kTag.size()), kFirstTag);
  if (!contents.is_record || !reader.take(count, kCountWidth)) return contents;
  // The first form has the same shape, with a device and an inode where a length and a digest are.
  for (CommitEntry entry; contents.entries.size() < count && reader.take(entry);)
    contents.entries.push_back(entry);
  if (contents.entries.size() < count) return contents;
  if (contents.is_judged_by_contents && reader.take(cleared, kCountWidth)) {
    for (std::string name; contents.clears.size() < cleared && reader.take(name);)
      contents.clears.push_back(name);
  }
  const std::size_t summed = reader.at();
  contents.complete = reader.take(sum, kSumWidth) && reader.at_end() &&
                      sum == checksum_of(bytes.first(summed)) && contents.clears.size() == cleared;
  return contents;
}

Status read_whole(File& record, std::vector<std::uint8_t>& bytes) {
  std::int64_t size = 0;
  if (Status status = record.size(size); !status.ok()) return status;
  bytes.resize(static_cast<std::size_t>(std::min(size, kLongestRecord)));
  return record.read(bytes, 0);
}

/// A digest in four lanes, so that the multiplications need not wait for one another.
class Digest {
 public:
  void add(Data bytes) {
    std::size_t at = 0;
    for (; at + kBlock <= bytes.size(); at += kBlock) {
      for (std::size_t lane = 0; lane < lanes_.size(); ++lane)
        mix(lanes_[lane], word_at(bytes, at + 8 * lane));
    }
    // A marked byte, so that a zero byte at the end still changes the digest.
    constexpr std::uint64_t kByteMark = 0x100;
    for (; at < bytes.size(); ++at) mix(lanes_[0], bytes[at] | kByteMark);
    length_ += bytes.size();
  }

  std::uint64_t value() const {
    std::uint64_t value = length_;
    for (const std::uint64_t lane : lanes_) mix(value, lane);
    return value;
  }

  /// A whole number of blocks; anything added after a smaller piece is mixed byte by byte.
  static constexpr std::size_t kBlock = 32;

 private:
  static std::uint64_t word_at(Data bytes, std::size_t at) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
      std::uint64_t little = 0;
      for (int shift = 0; shift < 64; shift += 8) little = little << 8 | (word >> shift & 0xFF);
      word = little;
    }
    return word;
  }

  static void mix(std::uint64_t& lane, std::uint64_t word) {
    constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15U;  ///< 2^64 over the golden ratio, odd.
    constexpr int kFold = 29;                               ///< Brings high bits down.
    lane = (lane ^ word) * kSpread;
    lane ^= lane >> kFold;
  }

  std::array<std::uint64_t, 4> lanes_ = {1, 2, 3, 4};
  std::uint64_t length_ = 0;
};

/// The contents of the plain file `path`, not followed through a link; `false` for anything else.
bool measure_file(const std::string& path, std::int64_t& size, std::uint64_t& digest) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return false;
  struct stat facts {};
  const bool measured = fstat(descriptor, &facts) == 0 && S_ISREG(facts.st_mode) &&
                        measure_contents(descriptor, size, digest).ok();
  ::close(descriptor);
  return measured;
}

bool is_there(const std::string& path) {
  struct stat facts {};
  return lstat(path.c_str(), &facts) == 0 || errno != ENOENT;
}

/// Where a commit's file stands now.
enum class State {
  waiting,  ///< Its work file is there, and is the one recorded.
  done,     ///< Its work file is gone, and its target is that file.
  neither,
};

State state_of(const CommitEntry& entry) {
  std::int64_t size = 0;
  std::uint64_t digest = 0;
  const auto is_recorded = [&](const std::string& path) {
    return measure_file(path, size, digest) && size == entry.size && digest == entry.digest;
  };
  if (is_there(entry.work)) return is_recorded(entry.work) ? State::waiting : State::neither;
  return is_recorded(entry.target) ? State::done : State::neither;
}

std::string name_in_folder(const std::string& path) { return path.substr(path.rfind('/') + 1); }

/// A file of the site's: a work file's name, beside its target, in one of the site's folders.
bool is_sites_own(const CommitEntry& entry, const Site& site) {
  const std::string folder = folder_of(entry.target);
  if (folder_of(entry.work) != folder || entry.work == entry.target ||
      !site.names_work_file(name_in_folder(entry.work), name_in_folder(entry.target)))
    return false;
  const std::string where = comparable_path(folder + ".");
  return std::ranges::any_of(site.folders, [&](const std::string& site_folder) {
    return comparable_path(folder_of(site_folder) + ".") == where;
  });
}

std::vector<std::string> targets_of(std::span<const CommitEntry> entries) {
  std::vector<std::string> targets;
  for (const CommitEntry& entry : entries) targets.push_back(entry.target);
  return targets;
}

/// Deletes the work file of `entry` where it is still as the record has it.
void delete_work_file(const CommitEntry& entry) {
  File work;
  if (state_of(entry) == State::waiting && work.open(entry.work, Sharing::exclusive).ok())
    std::ignore = work.remove();
}

/// Takes every target, and puts in place every file that waits, or none.
void carry_out(const Contents& contents, const Site& site, Recovery& recovery) {
  std::vector<File> held(contents.entries.size());
  for (std::size_t i = 0; i < held.size(); ++i) {
    const Status status = held[i].open(contents.entries[i].target, Sharing::exclusive);
    if (!status.ok() && status != std::errc::no_such_file_or_directory)
      recovery.verdict = Verdict::held;
  }
  if (recovery.verdict == Verdict::held) {
    for (const CommitEntry& entry : contents.entries) {
      if (is_there(entry.work)) recovery.named.push_back(entry.target);
    }
    return;
  }

  std::vector<CommitEntry> waiting;
  for (const CommitEntry& entry : contents.entries) {
    const State state = state_of(entry);
    if (state == State::neither) recovery.named.push_back(entry.target);
    if (state == State::waiting) waiting.push_back(entry);
  }
  if (!recovery.named.empty()) {
    recovery.verdict = Verdict::stranded;
    return;
  }

  std::vector<CommitEntry> not_done;
  for (const CommitEntry& entry : waiting) {
    if (!put_in_place(entry)) not_done.push_back(entry);
  }
  sync_target_folders(contents.entries, not_done);
  if (!not_done.empty()) {
    recovery.verdict = Verdict::held;
    recovery.named = targets_of(not_done);
    return;
  }
  clear_records(contents.clears, site);
}

}  // namespace

Status CommitRecord::begin(std::string_view name, std::span<const CommitEntry> entries,
                           std::span<const std::string> clears, const File* rights_from) {
  Status status = file_.open(name, Sharing::exclusive, Creation::only_new);
  if (status == std::errc::file_exists) {
    File other;
    return other.open(name, Sharing::exclusive) == kInUse ? Status(kCommitting) : status;
  }
  if (!status.ok()) return status;
  // Any station may have to finish it.
  if (rights_from && rights_from->is_open()) {
    if (status = copy_access_rights(*rights_from, file_); !status.ok()) return status;
  }

  bytes_.assign(kTag.begin(), kTag.end());
  put(bytes_, entries.size(), kCountWidth);
  for (const CommitEntry& entry : entries) {
    put(bytes_, static_cast<std::uint64_t>(entry.size), kSizeWidth);
    put(bytes_, entry.digest, kSizeWidth);
    put(bytes_, entry.work);
    put(bytes_, entry.target);
  }
  put(bytes_, clears.size(), kCountWidth);
  for (const std::string& cleared : clears) put(bytes_, cleared);
  return file_.write(bytes_, 0);
}

Status CommitRecord::complete(std::span<const std::string> folders) {
  const auto summed = static_cast<std::int64_t>(bytes_.size());
  std::vector<std::uint8_t> sum;
  put(sum, checksum_of(bytes_), kSumWidth);
  if (Status status = file_.write(sum, summed); !status.ok()) return status;
  if (Status status = file_.sync(); !status.ok()) return status;
  for (const std::string& folder : folders) {
    if (Status status = sync_folder_of(folder); !status.ok()) return status;
  }
  return {};
}

Status CommitRecord::remove() { return file_.is_open() ? file_.remove() : Status(); }

void CommitRecord::keep() { std::ignore = file_.close(); }

Status measure_contents(int descriptor, std::int64_t& size, std::uint64_t& digest) {
  struct stat facts {};
  if (fstat(descriptor, &facts) != 0) return Status::last();
  Digest sum;
  // Mapped, so that the contents are read where the host keeps them and not copied first.
  if (facts.st_size > 0) {
    const auto length = static_cast<std::size_t>(facts.st_size);
    void* mapped = mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapped == MAP_FAILED) return Status::last();
    madvise(mapped, length, MADV_SEQUENTIAL);
    sum.add(Data(static_cast<const std::uint8_t*>(mapped), length));
    munmap(mapped, length);
  }
  size = facts.st_size;
  digest = sum.value();
  return {};
}

bool put_in_place(const CommitEntry& entry) {
  return std::rename(entry.work.c_str(), entry.target.c_str()) == 0;
}

void sync_target_folders(std::span<const CommitEntry> entries, std::vector<CommitEntry>& not_done) {
  for (const std::string& folder : folders_of(targets_of(entries))) {
    if (sync_folder_of(folder).ok()) continue;
    for (const CommitEntry& entry : entries) {
      if (folder_of(entry.target) == folder &&
          std::ranges::find(not_done, entry.target, &CommitEntry::target) == not_done.end())
        not_done.push_back(entry);
    }
  }
}

Status recover_commit(std::string_view name, const Site& site, Recovery& recovery) {
  recovery = {};
  File record;
  Status status = record.open(name, Sharing::exclusive);
  if (status == std::errc::no_such_file_or_directory) return {};
  if (status == kInUse) recovery.verdict = Verdict::live;
  if (!status.ok()) return status == kInUse ? Status() : status;

  std::vector<std::uint8_t> bytes;
  if (status = read_whole(record, bytes); !status.ok()) return status;
  const Contents contents = contents_of(bytes);
  recovery.entries = contents.entries;
  if (!std::ranges::all_of(contents.entries,
                           [&](const CommitEntry& entry) { return is_sites_own(entry, site); })) {
    recovery.verdict = Verdict::foreign;
    recovery.named.emplace_back(name);
    return {};
  }

  if (!contents.complete) {
    // Nothing has been put in place yet.
    if (contents.is_judged_by_contents) {
      for (const CommitEntry& entry : contents.entries) delete_work_file(entry);
    }
  } else if (!contents.is_judged_by_contents) {
    recovery.verdict = Verdict::stranded;
    recovery.named = targets_of(contents.entries);
  } else {
    carry_out(contents, site, recovery);
  }
  return recovery.verdict == Verdict::finished ? record.remove() : Status();
}

bool read_commit_entries(std::string_view name, std::vector<CommitEntry>& entries) {
  File record;
  std::vector<std::uint8_t> bytes;
  if (!record.open(name, Sharing::shared).ok() || !read_whole(record, bytes).ok()) return false;
  entries = contents_of(bytes).entries;
  return !entries.empty();
}

void clear_records(std::span<const std::string> clears, const Site& site) {
  for (const std::string& name : clears) {
    File record;
    std::vector<std::uint8_t> bytes;
    if (!record.open(name, Sharing::exclusive).ok() || !read_whole(record, bytes).ok()) continue;
    const Contents contents = contents_of(bytes);
    if (!contents.is_record) continue;
    for (const CommitEntry& entry : contents.entries) {
      if (contents.is_judged_by_contents && is_sites_own(entry, site)) delete_work_file(entry);
    }
    std::ignore = record.remove();
  }
}

std::string comparable_path(const std::string& path) {
  std::error_code error;
  const std::filesystem::path found =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? path : found.string();
}

std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::vector<std::string> folders_of(std::span<const std::string> paths) {
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    std::string folder = folder_of(path);
    if (std::ranges::find(folders, folder) == folders.end()) folders.push_back(std::move(folder));
  }
  return folders;
}

}  // namespace korvo::host
