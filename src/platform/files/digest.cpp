#include "platform/files/digest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <map>
#include <memory>
#include <tuple>

#define XXH_INLINE_ALL  // Compiled in: the programs need no library of it at run time.
#include <xxhash.h>

namespace korvo::host {
namespace {

/// Large enough that the reads cost little beside the hashing, small enough to stay in the cache.
constexpr std::size_t kBufferSize = std::size_t{256} << 10;

/// What tells that a file is still the one that was measured. A file written in place gets a new
/// change time; one written anew, a new inode.
struct Identity {
  dev_t device;
  ino_t inode;
  off_t size;
  std::int64_t changed_seconds;
  std::int64_t changed_nanoseconds;

  // NOLINTNEXTLINE(modernize-use-nullptr): the check takes the comparison's 0 for a pointer.
  auto operator<=>(const Identity&) const = default;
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

bool is_recent(const timespec& changed) {
  constexpr std::int64_t kSettledSeconds = 2;
  timespec now{};
  return clock_gettime(CLOCK_REALTIME, &now) != 0 || now.tv_sec - changed.tv_sec < kSettledSeconds;
}

Remembered& remembered() {
  static Remembered files;
  return files;
}

}  // namespace

Status measure_contents(int descriptor, Contents& contents) {
  const std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(),
                                                                       XXH3_freeState);
  if (!state || XXH3_64bits_reset(state.get()) == XXH_ERROR) return std::errc::not_enough_memory;
  const auto buffer = std::make_unique<std::array<std::uint8_t, kBufferSize>>();
  std::int64_t size = 0;
  for (;;) {
    const ssize_t count = pread(descriptor, buffer->data(), buffer->size(), size);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return Status::last();
    if (count == 0) break;
    std::ignore = XXH3_64bits_update(state.get(), buffer->data(), static_cast<std::size_t>(count));
    size += count;
  }
  contents = {.size = size, .digest = XXH3_64bits_digest(state.get())};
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
