#include "platform/files/commit_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

namespace korvo::host {
namespace {

// The record: the tag, the number of entries, each entry (the work file's device and inode, then
// the work file's and the target's paths, each after its length), and once the record is
// complete a checksum of everything before it. All numbers are big-endian.
constexpr std::array<std::uint8_t, 8> kTag = {'K', 'V', 'C', 'O', 'M', 'M', 'I', 'T'};

// The widths of the record's numbers, in bytes.
constexpr int kCountWidth = 4;     ///< The number of files.
constexpr int kIdentityWidth = 8;  ///< A device or an inode.
constexpr int kLengthWidth = 2;    ///< A path's.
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
    return take(entry.device, kIdentityWidth) && take(entry.inode, kIdentityWidth) &&
           take(entry.work) && take(entry.target);
  }

  std::size_t at() const { return at_; }
  bool at_end() const { return at_ == bytes_.size(); }

 private:
  bool has(std::uint64_t count) const { return bytes_.size() - at_ >= count; }

  Data bytes_;
  std::size_t at_ = 0;
};

struct Contents {
  std::vector<CommitEntry> entries;  ///< Those that were whole, when the record is not complete.
  bool complete = false;
};

Contents contents_of(Data bytes) {
  Contents contents;
  Reader reader(bytes);
  std::uint64_t tag = 0, count = 0, sum = 0;
  if (!reader.take(tag, kTag.size()) || !std::ranges::equal(bytes.first(kTag.size()), kTag) ||
      !reader.take(count, kCountWidth))
    return contents;
  for (CommitEntry entry; contents.entries.size() < count && reader.take(entry);)
    contents.entries.push_back(entry);
  const std::size_t summed = reader.at();
  contents.complete = contents.entries.size() == count && reader.take(sum, kSumWidth) &&
                      reader.at_end() && sum == checksum_of(bytes.first(summed));
  return contents;
}

/// Whether `entry`'s work file is still there, under its own name.
bool is_waiting(const CommitEntry& entry) {
  std::uint64_t device = 0, inode = 0;
  return identify_file(entry.work, device, inode).ok() && device == entry.device &&
         inode == entry.inode;
}

/// Deletes each work file that is still there.
void undo(std::span<const CommitEntry> entries) {
  for (const CommitEntry& entry : entries) {
    if (is_waiting(entry)) std::ignore = std::remove(entry.work.c_str());
  }
}

Status finish_held(File& record, std::vector<CommitEntry>& not_done) {
  std::int64_t size = 0;
  if (Status status = record.size(size); !status.ok()) return status;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(size, kLongestRecord)));
  if (Status status = record.read(bytes, 0); !status.ok()) return status;

  const Contents contents = contents_of(bytes);
  if (contents.complete) {
    for (const CommitEntry& entry : contents.entries) {
      // One that is no longer there has been renamed already.
      if (is_waiting(entry) && !put_in_place(entry, Targets::to_take)) not_done.push_back(entry);
    }
    sync_target_folders(contents.entries, not_done);
  } else {
    undo(contents.entries);
  }
  return not_done.empty() ? record.remove() : Status(kUnfinished);
}

}  // namespace

Status CommitRecord::begin(std::string_view name, std::span<const CommitEntry> entries) {
  std::vector<CommitEntry> not_done;
  if (Status status = finish_commit(name, not_done); !status.ok())
    return status == kUnfinished ? Status(kInUse) : status;
  Status status = file_.open(name, Sharing::exclusive, Creation::only_new);
  if (status == std::errc::file_exists) return kInUse;  // Another process of this station's.
  if (!status.ok()) return status;

  bytes_.assign(kTag.begin(), kTag.end());
  put(bytes_, entries.size(), kCountWidth);
  for (const CommitEntry& entry : entries) {
    put(bytes_, entry.device, kIdentityWidth);
    put(bytes_, entry.inode, kIdentityWidth);
    put(bytes_, entry.work);
    put(bytes_, entry.target);
  }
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

bool put_in_place(const CommitEntry& entry, Targets targets) {
  // Nobody may go on using the old file once it is replaced.
  File held;
  const Status status =
      targets == Targets::held ? Status() : held.open(entry.target, Sharing::exclusive);
  if (!status.ok() && status != std::errc::no_such_file_or_directory) return false;
  return std::rename(entry.work.c_str(), entry.target.c_str()) == 0;
}

void sync_target_folders(std::span<const CommitEntry> entries, std::vector<CommitEntry>& not_done) {
  std::vector<std::string> targets;
  for (const CommitEntry& entry : entries) targets.push_back(entry.target);
  for (const std::string& folder : folders_of(targets)) {
    if (sync_folder_of(folder).ok()) continue;
    for (const CommitEntry& entry : entries) {
      if (folder_of(entry.target) == folder &&
          std::ranges::find(not_done, entry.target, &CommitEntry::target) == not_done.end())
        not_done.push_back(entry);
    }
  }
}

Status finish_commit(std::string_view name, std::vector<CommitEntry>& not_done) {
  not_done.clear();
  File record;
  const Status status = record.open(name, Sharing::exclusive);
  if (status == std::errc::no_such_file_or_directory) return {};
  return status.ok() ? finish_held(record, not_done) : status;
}

Status identify_file(const std::string& path, std::uint64_t& device, std::uint64_t& inode) {
  struct stat facts {};
  if (stat(path.c_str(), &facts) != 0) return Status::last();
  device = facts.st_dev;
  inode = facts.st_ino;
  return {};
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
