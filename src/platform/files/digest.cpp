#include "platform/files/digest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#define XXH_INLINE_ALL  // Compiled in: the programs need no library of it at run time.
#include <xxhash.h>

#include "platform/files/xxh3_paths.h"
#include "platform/system.h"

namespace korvo::host {
namespace {

/// A whole number of blocks, large enough that the reads cost little beside the hashing and
/// small enough to stay in the processor's cache.
constexpr std::size_t kBufferSize = 4 * kDigestBlock;

/// What tells that a file is still the one that was measured. A file written in place gets a new
/// change time; one written anew, a new inode.
struct Identity {
  dev_t device;
  ino_t inode;
  off_t size;
  std::int64_t changed_seconds;
  std::int64_t changed_nanoseconds;

  auto fields() const {
    return std::tie(device, inode, size, changed_seconds, changed_nanoseconds);
  }
  bool operator<(const Identity& other) const { return fields() < other.fields(); }
  bool operator==(const Identity& other) const { return fields() == other.fields(); }
};

Identity identity_of(const struct stat& facts) {
  return {facts.st_dev, facts.st_ino, facts.st_size, facts.st_ctim.tv_sec, facts.st_ctim.tv_nsec};
}

/// The files of the commits that wait: few, so a handful is kept.
class Remembered {
 public:
  const Contents* find(const Identity& identity) const {
    const auto found = known_.find(identity);
    return found == known_.end() ? nullptr : &found->second;
  }

  void keep(const Identity& identity, const Contents& contents) {
    constexpr std::size_t kMostKept = 256;
    if (known_.size() >= kMostKept) known_.clear();
    known_[identity] = contents;
  }

 private:
  std::map<Identity, Contents> known_;
};

Remembered& remembered() {
  static Remembered files;
  return files;
}

using Hash = std::uint64_t (*)(const void* bytes, std::size_t length, std::uint64_t seed);

std::uint64_t hash(Data bytes, std::uint64_t seed) {
  // The widest path that the processor has.
  static const Hash widest = has_avx2() ? xxh3_avx2 : xxh3_sse2;
  return widest(bytes.data(), bytes.size(), seed);
}

}  // namespace

std::uint64_t xxh3_sse2(const void* bytes, std::size_t length, std::uint64_t seed) {
  return XXH3_64bits_withSeed(bytes, length, seed);
}

bool has_avx2() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

std::uint64_t block_digest(Data bytes) { return hash(bytes, 0); }

Status measure_contents(int descriptor, Contents& contents, const KnownBlocks& known) {
  struct stat facts {};
  if (fstat(descriptor, &facts) != 0) return Status::last();
  constexpr auto kBlock = static_cast<std::int64_t>(kDigestBlock);
  const std::int64_t size = facts.st_size;
  std::vector<std::uint8_t> digests;  // Little-endian, whatever the host's order.
  digests.reserve(static_cast<std::size_t>((size + kBlock - 1) / kBlock) * sizeof(std::uint64_t));
  const auto buffer = std::make_unique<std::array<std::uint8_t, kBufferSize>>();
  std::int64_t buffered_from = 0, buffered_to = 0;
  for (std::int64_t start = 0; start < size; start += kBlock) {
    const auto length = static_cast<std::size_t>(std::min(kBlock, size - start));
    std::optional<std::uint64_t> digest = known ? known(start / kBlock, length) : std::nullopt;
    if (!digest) {
      if (start + static_cast<std::int64_t>(length) > buffered_to) {
        std::size_t count = 0;
        if (Status status = read_descriptor(descriptor, *buffer, start, count); !status.ok())
          return status;
        buffered_from = start;
        buffered_to = start + static_cast<std::int64_t>(count);
        // Shortened meanwhile: what it holds is not what was measured.
        if (count < length) return std::errc::io_error;
      }
      const Data bytes(buffer->data() + (start - buffered_from), length);
      digest = block_digest(bytes);
    }
    for (int shift = 0; shift < 64; shift += 8)
      digests.push_back(static_cast<std::uint8_t>(*digest >> shift));
  }
  contents = {.size = size, .digest = hash(digests, static_cast<std::uint64_t>(size))};
  return {};
}

bool measure_file(const std::string& path, Contents& contents) {
  struct stat facts {};
  if (lstat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return false;
  if (const Contents* known = remembered().find(identity_of(facts))) {
    contents = *known;
    return true;
  }
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return false;
  struct stat opened {};
  bool measured = fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
                  measure_contents(descriptor, contents).ok();
  // Kept only where nothing changed the file while it was read, nor can within the same tick of
  // a clock that may be coarse.
  struct stat after {};
  if (measured && fstat(descriptor, &after) == 0 && identity_of(after) == identity_of(opened) &&
      contents.size == opened.st_size && !is_recent(opened.st_ctim))
    remembered().keep(identity_of(opened), contents);
  ::close(descriptor);
  return measured;
}

}  // namespace korvo::host
