#include "platform/files/commit_format.h"

#include <algorithm>
#include <array>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace korvo::host {
namespace {

using Tag = std::array<std::uint8_t, 8>;
constexpr Tag kTag = {'K', 'V', 'C', 'O', 'M', 'M', 'T', '4'};
/// The third form has the same digests, but knows a record that it clears by its name alone and
/// has no closing message.
constexpr Tag kThirdTag = {'K', 'V', 'C', 'O', 'M', 'M', 'T', '3'};
/// Earlier forms: the second, with another digest and with the work file's whole path, and the
/// first, which knew its files by device and inode and cleared nothing.
constexpr Tag kSecondTag = {'K', 'V', 'C', 'O', 'M', 'M', 'T', '2'};
constexpr Tag kFirstTag = {'K', 'V', 'C', 'O', 'M', 'M', 'I', 'T'};

// The widths of the record's numbers, in bytes.
constexpr int kCountWidth = 4;   ///< Of files, or of records cleared.
constexpr int kSizeWidth = 8;    ///< A length or a digest.
constexpr int kLengthWidth = 2;  ///< A name's.
constexpr int kMessageWidth = 2;
constexpr int kSumWidth = 8;

/// No commit names more files than would fill this many, so a count beyond it is damage.
constexpr std::uint64_t kMostFiles = 4096;

void put(std::vector<std::uint8_t>& bytes, std::uint64_t value, int width) {
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put(std::vector<std::uint8_t>& bytes, const std::string& text) {
  put(bytes, text.size(), kLengthWidth);
  bytes.insert(bytes.end(), text.begin(), text.end());
}

void put(std::vector<std::uint8_t>& bytes, const Contents& contents) {
  put(bytes, static_cast<std::uint64_t>(contents.size), kSizeWidth);
  put(bytes, contents.digest, kSizeWidth);
}

std::uint64_t checksum_of(Data bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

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

  bool take(Contents& contents) {
    std::uint64_t size = 0;
    if (!take(size, kSizeWidth) || !take(contents.digest, kSizeWidth)) return false;
    contents.size = static_cast<std::int64_t>(size);
    return true;
  }

  bool take(CommitEntry& entry) {
    return take(entry.contents) && take(entry.work) && take(entry.target);
  }

  bool take(ClearedRecord& cleared, bool with_identity) {
    if (!take(cleared.name)) return false;
    if (!with_identity) return true;
    return take(cleared.was.emplace());
  }

  bool take(ClosingMessage& closing) {
    std::uint64_t message = 0;
    if (!take(message, kMessageWidth) || !take(closing.insert)) return false;
    closing.message = static_cast<std::uint16_t>(message);
    return true;
  }

  std::size_t at() const { return at_; }
  bool at_end() const { return at_ == bytes_.size(); }

 private:
  bool has(std::uint64_t count) const { return bytes_.size() - at_ >= count; }

  Data bytes_;
  std::size_t at_ = 0;
};

bool has_tag(Data bytes, const Tag& tag) {
  return bytes.size() >= tag.size() && std::ranges::equal(bytes.first(tag.size()), tag);
}

/// A name read from a damaged record is kept only where it could be a file's.
bool is_plausible(const CommitEntry& entry) {
  const auto is_name = [](const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos;
  };
  return is_name(entry.target) && is_name(entry.work);
}

}  // namespace

std::vector<std::uint8_t> encode_commit(const std::vector<CommitEntry>& entries,
                                        const std::vector<ClearedRecord>& clears,
                                        const ClosingMessage& closing) {
  std::vector<std::uint8_t> bytes(kTag.begin(), kTag.end());
  put(bytes, entries.size(), kCountWidth);
  for (const CommitEntry& entry : entries) {
    put(bytes, entry.contents);
    put(bytes, entry.work);
    put(bytes, entry.target);
  }
  put(bytes, clears.size(), kCountWidth);
  for (const ClearedRecord& cleared : clears) {
    put(bytes, cleared.name);
    put(bytes, cleared.was.value_or(Contents{}));
  }
  put(bytes, closing.message, kMessageWidth);
  put(bytes, closing.insert);
  put(bytes, checksum_of(bytes), kSumWidth);
  return bytes;
}

CommitContents decode_commit(Data bytes) {
  CommitContents contents;
  const bool is_third = has_tag(bytes, kThirdTag);
  if (has_tag(bytes, kTag) || is_third) {
    contents.form = CommitContents::Form::current;
  } else if (has_tag(bytes, kSecondTag) || has_tag(bytes, kFirstTag)) {
    contents.form = CommitContents::Form::earlier;
  }
  // A damaged tag leaves the rest to be read as far as it can be: the files that it names are
  // still kept from use.
  Reader reader(bytes);
  std::uint64_t skipped = 0, count = 0, cleared = 0, sum = 0;
  if (!reader.take(skipped, kTag.size()) || !reader.take(count, kCountWidth) || count > kMostFiles)
    return contents;
  for (CommitEntry entry; contents.entries.size() < count && reader.take(entry);) {
    if (contents.form == CommitContents::Form::unknown && !is_plausible(entry)) return {};
    contents.entries.push_back(entry);
  }
  contents.names_all_files = contents.entries.size() == count;
  if (contents.form == CommitContents::Form::earlier) {
    // The second form named the work file by its whole path.
    for (CommitEntry& entry : contents.entries)
      entry.work = entry.work.substr(entry.work.rfind('/') + 1);
    return contents;
  }
  if (contents.entries.size() < count || !reader.take(cleared, kCountWidth)) return contents;
  while (contents.clears.size() < cleared) {
    ClearedRecord record;
    if (!reader.take(record, !is_third)) break;
    contents.clears.push_back(std::move(record));
  }
  if (contents.clears.size() < cleared || (!is_third && !reader.take(contents.closing)))
    return contents;
  const std::size_t summed = reader.at();
  contents.is_read_to_its_end = reader.take(sum, kSumWidth) && reader.at_end();
  contents.complete = contents.form == CommitContents::Form::current &&
                      contents.is_read_to_its_end && sum == checksum_of(bytes.first(summed));
  return contents;
}

Contents identity_of_record(Data bytes) {
  return {.size = static_cast<std::int64_t>(bytes.size()), .digest = checksum_of(bytes)};
}

}  // namespace korvo::host
