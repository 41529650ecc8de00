#include "platform/files/commit_format.h"

#include <algorithm>
#include <array>

#include "platform/files/commit_site.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace korvo::host {
namespace {

using Tag = std::array<std::uint8_t, 8>;
constexpr Tag kTag = {'K', 'V', 'C', 'O', 'M', 'M', 'T', '5'};
/// The fourth form has no head: what it may touch is known only from its files, where it can be
/// read whole. Its cleared records are deleted whole.
constexpr Tag kFourthTag = {'K', 'V', 'C', 'O', 'M', 'M', 'T', '4'};
/// The third form has the same digests, but knows a record that it clears by its name alone and
/// has no closing message.
constexpr Tag kThirdTag = {'K', 'V', 'C', 'O', 'M', 'M', 'T', '3'};
/// Earlier forms: the second, with another digest and with the work file's whole path, and the
/// first, which knew its files by device and inode and cleared nothing.
constexpr Tag kSecondTag = {'K', 'V', 'C', 'O', 'M', 'M', 'T', '2'};
constexpr Tag kFirstTag = {'K', 'V', 'C', 'O', 'M', 'M', 'I', 'T'};

// The widths of the record's numbers, in bytes.
constexpr int kCountWidth = 4;  ///< Of files, or of records cleared.
constexpr int kListWidth = 2;   ///< Of names in a list of the head or of a cleared record.
constexpr int kFlagsWidth = 2;
constexpr int kSizeWidth = 8;    ///< A length or a digest.
constexpr int kLengthWidth = 2;  ///< A name's.
constexpr int kMessageWidth = 2;
constexpr int kSumWidth = 8;

constexpr std::uint64_t kLongestName = 0xFFFF;
constexpr std::uint64_t kLongestList = 0xFFFF;
/// No commit names more files than would fill this many, so a count beyond it is damage.
constexpr std::uint64_t kMostFiles = 4096;

// The head's flags.
constexpr std::uint64_t kOverruled = 1;
constexpr std::uint64_t kFilesLost = 2;
constexpr std::uint64_t kEveryFolder = 4;

void put(std::vector<std::uint8_t>& bytes, std::uint64_t value, int width) {
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put(std::vector<std::uint8_t>& bytes, const std::string& text) {
  put(bytes, text.size(), kLengthWidth);
  bytes.insert(bytes.end(), text.begin(), text.end());
}

void put(std::vector<std::uint8_t>& bytes, const std::vector<std::string>& list) {
  put(bytes, list.size(), kListWidth);
  for (const std::string& each : list) put(bytes, each);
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

  bool take(std::vector<std::string>& list) {
    std::uint64_t count = 0;
    if (!take(count, kListWidth)) return false;
    list.clear();
    for (std::string each; list.size() < count; list.push_back(std::move(each))) {
      if (!take(each)) return false;
    }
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

  bool take(CommitHead& head) {
    std::uint64_t flags = 0;
    if (!take(flags, kFlagsWidth) || !take(head.companies) || !take(head.folders) ||
        !take(head.program))
      return false;
    head.overruled = (flags & kOverruled) != 0;
    head.files_lost = (flags & kFilesLost) != 0;
    head.every_folder = (flags & kEveryFolder) != 0;
    return true;
  }

  bool take(ClosingMessage& closing) {
    std::uint64_t message = 0;
    if (!take(message, kMessageWidth) || !take(closing.insert)) return false;
    closing.message = static_cast<std::uint16_t>(message);
    return true;
  }

  std::size_t at() const { return at_; }
  bool at_end() const { return at_ == bytes_.size(); }
  /// Whether a read failed because the bytes ran out, rather than because they made no sense.
  bool ran_out() const { return ran_out_; }

 private:
  bool has(std::uint64_t count) {
    if (bytes_.size() - at_ >= count) return true;
    ran_out_ = true;
    return false;
  }

  Data bytes_;
  std::size_t at_ = 0;
  bool ran_out_ = false;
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

std::uint64_t flags_of(const CommitHead& head) {
  return (head.overruled ? kOverruled : 0U) | (head.files_lost ? kFilesLost : 0U) |
         (head.every_folder ? kEveryFolder : 0U);
}

void put(std::vector<std::uint8_t>& bytes, const CommitHead& head) {
  put(bytes, flags_of(head), kFlagsWidth);
  put(bytes, head.companies);
  put(bytes, head.folders);
  put(bytes, head.program);
  put(bytes, checksum_of(bytes), kSumWidth);
}

bool fits(const std::string& name) { return name.size() <= kLongestName; }
bool fits(const std::vector<std::string>& list) {
  return list.size() <= kLongestList &&
         std::ranges::all_of(list, [](const auto& each) { return fits(each); });
}

/// Which form a record is of, by its tag.
enum class Tagged { fifth, fourth, third, earlier, unknown };

Tagged tag_of(Data bytes) {
  if (has_tag(bytes, kTag)) return Tagged::fifth;
  if (has_tag(bytes, kFourthTag)) return Tagged::fourth;
  if (has_tag(bytes, kThirdTag)) return Tagged::third;
  if (has_tag(bytes, kSecondTag) || has_tag(bytes, kFirstTag)) return Tagged::earlier;
  return Tagged::unknown;
}

}  // namespace

Status check_commit(const CommitHead& head, const std::vector<CommitEntry>& entries,
                    const std::vector<ClearedRecord>& clears, const ClosingMessage& closing) {
  const bool names_fit =
      fits(head.companies) && fits(head.folders) && fits(head.program) && fits(closing.insert) &&
      std::ranges::all_of(
          entries, [](const CommitEntry& each) { return fits(each.work) && fits(each.target); }) &&
      std::ranges::all_of(clears, [](const ClearedRecord& each) {
        return fits(each.name) && fits(each.put_back) && fits(each.remaining);
      });
  if (!names_fit) return std::errc::filename_too_long;
  if (entries.size() > kMostFiles || clears.size() > kMostFiles)
    return std::errc::too_many_files_open;
  if (static_cast<std::int64_t>(encode_commit(head, entries, clears, closing).size()) >
      kLongestRecord)
    return std::errc::file_too_large;
  return {};
}

std::vector<std::uint8_t> encode_commit(const CommitHead& head,
                                        const std::vector<CommitEntry>& entries,
                                        const std::vector<ClearedRecord>& clears,
                                        const ClosingMessage& closing) {
  std::vector<std::uint8_t> bytes(kTag.begin(), kTag.end());
  put(bytes, head);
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
    put(bytes, cleared.put_back);
    put(bytes, cleared.remaining);
  }
  put(bytes, closing.message, kMessageWidth);
  put(bytes, closing.insert);
  put(bytes, checksum_of(bytes), kSumWidth);
  return bytes;
}

CommitContents decode_commit(Data bytes) {
  using Loss = CommitContents::Loss;
  CommitContents contents;
  const Tagged tagged = tag_of(bytes);
  if (tagged == Tagged::earlier) {
    contents.form = CommitContents::Form::earlier;
  } else if (tagged != Tagged::unknown) {
    contents.form = CommitContents::Form::current;
  }
  // A damaged tag leaves the rest to be read as far as it can be: the files that it names are
  // still kept from use.
  Reader reader(bytes);
  const auto lost = [&] {
    contents.loss = reader.ran_out() ? Loss::cut_short : Loss::damaged;
    return contents;
  };
  std::uint64_t skipped = 0, count = 0, cleared = 0, sum = 0;
  if (!reader.take(skipped, kTag.size())) return lost();
  if (tagged == Tagged::fifth) {
    CommitHead head;
    if (!reader.take(head)) return lost();
    const std::size_t summed = reader.at();
    if (!reader.take(sum, kSumWidth)) return lost();
    if (sum == checksum_of(bytes.first(summed))) contents.head = std::move(head);
  }
  if (!reader.take(count, kCountWidth) || count > kMostFiles) return lost();
  for (CommitEntry entry; contents.entries.size() < count && reader.take(entry);) {
    if (contents.form == CommitContents::Form::unknown && !is_plausible(entry)) return {};
    contents.entries.push_back(entry);
  }
  if (contents.form == CommitContents::Form::earlier) {
    // The second form named the work file by its whole path. No earlier form is trusted whole.
    for (CommitEntry& entry : contents.entries) entry.work = name_in_folder(entry.work);
    contents.counts_hold = contents.entries.size() == count;
    contents.loss = Loss::earlier;
    return contents;
  }
  if (contents.entries.size() < count || !reader.take(cleared, kCountWidth)) return lost();
  while (contents.clears.size() < cleared) {
    ClearedRecord record;
    const bool taken = reader.take(record.name) &&
                       (tagged == Tagged::third || reader.take(record.was.emplace())) &&
                       (tagged != Tagged::fifth ||
                        (reader.take(record.put_back) && reader.take(record.remaining)));
    if (!taken) return lost();
    contents.clears.push_back(std::move(record));
  }
  if (tagged != Tagged::third && !reader.take(contents.closing)) return lost();
  const std::size_t summed = reader.at();
  contents.counts_hold = reader.take(sum, kSumWidth) && reader.at_end();
  const bool is_whole = contents.form == CommitContents::Form::current && contents.counts_hold &&
                        sum == checksum_of(bytes.first(summed)) &&
                        (tagged != Tagged::fifth || contents.head);
  if (!is_whole) return lost();
  contents.loss = Loss::none;
  return contents;
}

Contents identity_of_record(Data bytes) {
  return {.size = static_cast<std::int64_t>(bytes.size()), .digest = checksum_of(bytes)};
}

}  // namespace korvo::host
