/*
 * Words a refused write or delete as a short reason, by looking at the disk again after the
 * refusal. Both public functions rule out a read-only disk first, and fall back on the refusal's
 * own text where the file cannot be examined.
 */
#include "platform/files/commit_reasons.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "platform/files/commit_site.h"
#include "platform/names.h"

namespace korvo::host {
namespace {

std::string owner_of(const struct stat& facts) {
  std::array<char, 1024> text{};
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 for a user without an entry, so `found` is tested too.
  const bool named =
      getpwuid_r(facts.st_uid, &entry, text.data(), text.size(), &found) == 0 && found != nullptr;
  return named ? entry.pw_name : std::to_string(facts.st_uid);
}

/// As a listing shows them: owner, group and others, each read, write and run.
std::string rights_of(const struct stat& facts) {
  std::string rights = "rwxrwxrwx";
  constexpr mode_t kFirstRight = S_IRUSR;
  // The mask starts at 0400 and moves down one bit per letter, so mode 0640 gives "rw-r-----".
  for (std::size_t right = 0; right < rights.size(); ++right) {
    if ((facts.st_mode & (kFirstRight >> right)) == 0) rights[right] = '-';
  }
  return rights;
}

}  // namespace

std::string why_not_writable(std::string_view name, Status refusal) {
  if (refusal == std::errc::read_only_file_system) return "it is on a read-only disk";
  std::string path;
  struct stat facts {};
  if (!resolve_name(name, path).ok() || stat(path.c_str(), &facts) != 0) return refusal.reason();
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer.
  if (const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      descriptor >= 0) {
    int flags = 0;
    const bool is_immutable = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
                              (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    ::close(descriptor);
    if (is_immutable) return "it is marked immutable";
  }
  return "owner " + owner_of(facts) + ", " + rights_of(facts);
}

std::string why_not_deleted(const std::string& path, Status refusal) {
  if (refusal == std::errc::read_only_file_system) return "it is on a read-only disk";
  struct stat file {};
  struct stat folder {};
  // lstat, because deleting a link removes the link itself, not what it leads to.
  if (lstat(path.c_str(), &file) != 0 || stat((folder_of(path) + ".").c_str(), &folder) != 0)
    return refusal.reason();
  // In such a folder only a file's owner, or the folder's, may delete it.
  if ((folder.st_mode & S_ISVTX) != 0 && file.st_uid != geteuid() && folder.st_uid != geteuid())
    return "it is " + owner_of(file) + "'s, in a folder whose sticky bit is set";
  if (refusal == std::errc::permission_denied || refusal == std::errc::operation_not_permitted) {
    std::string immutable = why_not_writable(path, refusal);
    // Matched by its exact text, so both wordings must change together. Other answers are dropped:
    // deleting depends on the folder's rights, not the file's.
    if (immutable == "it is marked immutable") return immutable;
    return "its folder is owner " + owner_of(folder) + ", " + rights_of(folder);
  }
  return refusal.reason();
}

}  // namespace korvo::host
