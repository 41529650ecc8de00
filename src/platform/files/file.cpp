/*
 * Opens plain files under a share mode held as a lock, and moves their data either directly or
 * through a cache. An open resolves the name, gets a descriptor, claims the share byte, checks
 * that the name still leads to the locked file, and only then sets up caching. A handle that is
 * not shared gets a cache, and the presence of that cache decides how later calls behave: reads,
 * writes and sizes go through it, and range locks become no-ops. Whatever needs the bytes on the
 * descriptor, such as measuring, syncing or sharing, flushes first. The free functions at the end
 * remove files, copy rights and sync folders.
 */
#include "platform/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>
#include <utility>

#include "platform/console/console.h"
#include "platform/files/cache.h"
#include "platform/files/commit_site.h"
#include "platform/names.h"

namespace korvo::host {
namespace {

/// The share mode is a lock on this byte, far behind any data.
constexpr std::int64_t kShareByte = std::int64_t{1} << 62;

constexpr mode_t kNewFileMode = 0666;

flock region(short type, std::int64_t offset, std::int64_t length) {
  // The zeroes matter: the F_OFD commands reject a request whose l_pid is not 0.
  flock request{};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  // A length of 0 would mean "to the end, however far" to fcntl, and so take in the share byte as
  // well.
  request.l_start = offset;
  request.l_len = length;
  return request;
}

Status set_lock(int descriptor, flock request) {
  if (fcntl(descriptor, F_OFD_SETLK, &request) == 0) return {};
  return errno == EACCES ? Status(kLocked) : Status::last();
}

}  // namespace

File::File() = default;

File::~File() {
  if (is_open()) ::close(descriptor_);
}

Status File::open(std::string_view name, Sharing sharing, Creation creation, Naming naming) {
  // Set before the open, because open_descriptor() consults it to decide whether a read-only disk
  // is acceptable.
  writes_refused_ = false;
  return open_named(name, sharing, creation, naming);
}

Status File::open_for_reading(std::string_view name, Sharing sharing) {
  writes_refused_ = true;
  return open_named(name, sharing, Creation::never, Naming::system);
}

Status File::open_named(std::string_view name, Sharing sharing, Creation creation, Naming naming) {
  if (Status status = resolve_name(name, path_, naming); !status.ok()) return status;
  for (;;) {
    if (Status status = open_descriptor(creation);
        status == std::errc::file_exists && creation == Creation::afresh) {
      // The removal takes the file exclusively first, so one that cannot be claimed is not deleted
      // and its error ends the open. A file that has vanished meanwhile is no error: the loop just
      // tries to create it again.
      if (status = remove_file(path_);
          !status.ok() && status != std::errc::no_such_file_or_directory)
        return status;
      continue;
    } else if (!status.ok()) {
      return status;
    }
    Status status = claim(sharing);
    // The previous holder may have deleted or replaced the file between the open and the lock.
    const bool outdated = status.ok() && !name_leads_here();
    // Caching comes after the check of the name, since it may empty the file: an outdated one must
    // be left alone.
    if (status.ok() && !outdated) status = start_caching(sharing, creation);
    if (status.ok() && !outdated) return status;
    ::close(std::exchange(descriptor_, -1));
    if (!outdated) return status;
  }
}

Status File::open_descriptor(Creation creation) {
  // A name may turn out to be a pipe or a terminal: the open must neither wait for it nor make it
  // the controlling terminal. claim() then refuses whatever is not a plain file.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (creation != Creation::never) flags |= O_CREAT;
  if (creation == Creation::only_new || creation == Creation::afresh) flags |= O_EXCL;
  // O_CREAT does not tell whether the file was there before, so the name counts as new whenever it
  // could have been created; at worst sync() syncs a folder needlessly.
  name_is_new_ = creation != Creation::never;
  reads_only_ = false;
  descriptor_ = ::open(path_.c_str(), flags | O_RDWR, kNewFileMode);
  if (!is_open() && errno == EROFS && writes_refused_) {
    reads_only_ = true;
    descriptor_ = ::open(path_.c_str(), flags | O_RDONLY);
  }
  return is_open() ? Status() : Status::last();
}

Status File::claim(Sharing sharing) {
  struct stat facts {};
  if (fstat(descriptor_, &facts) != 0) return Status::last();
  if (!S_ISREG(facts.st_mode)) return std::errc::permission_denied;
  // A descriptor that only reads can take only a read lock. It has one only on a read-only disk,
  // where nobody can open the file for writing, so no writer needs keeping out.
  const short type = sharing == Sharing::shared || reads_only_ ? F_RDLCK : F_WRLCK;
  const Status status = set_lock(descriptor_, region(type, kShareByte, 1));
  return status == kLocked ? Status(kInUse) : status;
}

Status File::share() {
  if (!is_open()) return std::errc::bad_file_descriptor;
  if (Status status = flush(); !status.ok()) return status;
  // Others may change the file once the lock is shared, so nothing cached may outlive it. The
  // flush has to come first, and if it fails the handle stays as it was.
  cache_.reset();
  writes_refused_ = true;
  // A lock of this handle's own that covers the byte is converted, not released and taken again.
  return set_lock(descriptor_, region(F_RDLCK, kShareByte, 1));
}

// Device and inode together identify a file. Because stat() follows links, a link that leads to
// the open file counts as its name; a deleted name makes stat() fail and gives false.
bool File::name_leads_here() const {
  struct stat named {};
  struct stat opened {};
  return stat(path_.c_str(), &named) == 0 && fstat(descriptor_, &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

Status File::start_caching(Sharing sharing, Creation creation) {
  if (sharing == Sharing::shared) return {};
  std::int64_t bytes = 0;
  if (Status status = size(bytes); !status.ok()) return status;
  // The old length is tested while `bytes` becomes 0, the size the cache starts with: a file of
  // 100 bytes is truncated and cached as empty, an empty one is not touched.
  if (creation == Creation::emptied && std::exchange(bytes, 0) > 0 &&
      ftruncate(descriptor_, 0) != 0) {
    return Status::last();
  }
  using Writes = FileCache::Writes;
  cache_ = std::make_unique<FileCache>(
      descriptor_, bytes, sharing == Sharing::work ? Writes::deferred : Writes::at_once);
  return {};
}

Status File::close() {
  if (!is_open()) return {};
  // The descriptor is closed even if the flush fails, and the flush's error is then the one
  // reported, since it means lost data.
  const Status flushed = flush();
  cache_.reset();
  const Status closed = ::close(std::exchange(descriptor_, -1)) == 0 ? Status() : Status::last();
  return flushed.ok() ? closed : flushed;
}

Status File::remove() {
  if (!cache_ || writes_refused_) return kInUse;
  // Unlinked while the lock is still held, so that nobody else can claim the file in between. An
  // opener waiting to retry finds through name_leads_here() that its file has gone.
  const Status status = unlink(path_.c_str()) == 0 ? Status() : Status::last();
  cache_.reset();
  ::close(std::exchange(descriptor_, -1));
  return status;
}

Status File::give_name(std::string_view name) {
  if (!cache_) return kInUse;
  std::string path;
  if (Status status = resolve_name(name, path); !status.ok()) return status;
  if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
    // A file system that cannot rename without replacing can still refuse to link over a name.
    if (errno != EINVAL && errno != ENOSYS) return Status::last();
    if (link(path_.c_str(), path.c_str()) != 0) return Status::last();
    // If this fails the file merely keeps its old name beside the new one.
    std::ignore = unlink(path_.c_str());
  }
  path_ = std::move(path);
  name_is_new_ = false;  // The folder is synced now.
  return sync_folder_of(path_);
}

void File::swap(File& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  std::swap(path_, other.path_);
  std::swap(name_is_new_, other.name_is_new_);
  std::swap(writes_refused_, other.writes_refused_);
  std::swap(reads_only_, other.reads_only_);
  std::swap(cache_, other.cache_);
}

Status File::read(Buffer buffer, std::int64_t offset) {
  if (cache_) return cache_->read(buffer, offset);
  std::size_t count = 0;
  const Status status = read_descriptor(descriptor_, buffer, offset, count);
  // A short transfer is an error here, though the bytes before the end are already in the buffer.
  return status.ok() && count < buffer.size() ? Status(kEndOfFile) : status;
}

Status File::write(Data data, std::int64_t offset) {
  if (writes_refused_) return std::errc::bad_file_descriptor;
  return cache_ ? cache_->write(data, offset) : write_descriptor(descriptor_, data, offset);
}

Status File::size(std::int64_t& bytes) const {
  bytes = cache_ ? cache_->size() : lseek(descriptor_, 0, SEEK_END);
  return bytes >= 0 ? Status() : Status::last();
}

Status File::extend(std::int64_t bytes) {
  if (writes_refused_) return std::errc::bad_file_descriptor;
  std::int64_t before = 0;
  // Never shrinks: a length at or below the present one succeeds without doing anything.
  if (Status status = size(before); !status.ok() || bytes <= before) return status;
  // From 4096 to 10000 bytes, this reserves 5904 at offset 4096. The error is the return value;
  // errno is not set.
  if (const int error = posix_fallocate(descriptor_, before, bytes - before); error != 0) {
    std::ignore = ftruncate(descriptor_, before);  // Gives back what was taken so far.
    return static_cast<std::errc>(error);
  }
  if (cache_) cache_->note_size(bytes);
  return {};
}

Status File::flush() { return cache_ ? cache_->flush() : Status(); }

Status File::measure(Contents& contents) {
  if (Status status = flush(); !status.ok()) return status;
  if (!cache_) return measure_contents(descriptor_, contents);
  // Blocks whose digest the cache can supply are not read back; the others come from the
  // descriptor, which the flush has brought up to date.
  return measure_contents(descriptor_, contents, [this](std::int64_t number, std::size_t length) {
    return cache_->written_digest(number, length);
  });
}

Status File::sync() {
  if (Status status = sync_contents(); !status.ok()) return status;
  return std::exchange(name_is_new_, false) ? sync_folder_of(path_) : Status();
}

Status File::sync_contents() {
  if (Status status = flush(); !status.ok()) return status;
  // fsync may block for long, so the screen is brought up to date beforehand.
  show_console();
  return fsync(descriptor_) == 0 ? Status() : Status::last();
}

Status File::lock(std::int64_t offset, std::int64_t length) {
  // A cached handle holds the whole file through the share byte, so locks on parts of it would add
  // nothing.
  return cache_ ? Status() : set_lock(descriptor_, region(F_WRLCK, offset, length));
}

Status File::unlock(std::int64_t offset, std::int64_t length) {
  return cache_ ? Status() : set_lock(descriptor_, region(F_UNLCK, offset, length));
}

bool File::is_locked_elsewhere(std::int64_t offset, std::int64_t length) const {
  if (cache_) return false;
  flock request = region(F_WRLCK, offset, length);
  // The kernel overwrites the request with a lock that conflicts, or sets its type to F_UNLCK if
  // there is none. This handle's own locks do not conflict.
  return fcntl(descriptor_, F_OFD_GETLK, &request) == 0 && request.l_type != F_UNLCK;
}

Status copy_access_rights(const File& from, const File& to) {
  struct stat facts {};
  if (fstat(from.descriptor_, &facts) != 0) return Status::last();
  constexpr auto kSameOwner = static_cast<uid_t>(-1);
  // Only root may give a file away, and only a member may choose the group.
  if (fchown(to.descriptor_, facts.st_uid, facts.st_gid) != 0)
    std::ignore = fchown(to.descriptor_, kSameOwner, facts.st_gid);
  // The mask keeps only the nine permission bits: 0100664 gives 0664, and set-user-ID or
  // set-group-ID bits are not carried over.
  if (fchmod(to.descriptor_, facts.st_mode & ACCESSPERMS) != 0 && errno != EPERM)
    return Status::last();
  return {};
}

Status remove_file(std::string_view name) {
  File file;
  const Status status = file.open(name, Sharing::exclusive);
  return status.ok() ? file.remove() : status;
}

bool is_there(const std::string& path) {
  struct stat facts {};
  // A link that leads nowhere is there too, as lstat() does not follow it. Only ENOENT proves
  // absence; after any other error the name is taken to exist.
  return lstat(path.c_str(), &facts) == 0 || errno != ENOENT;
}

Status sync_folder_of(const std::string& path) {
  const std::string folder = folder_of(path) + ".";
  int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    const int synced = fsync(descriptor);
    // Saved at once, since close() may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    if (synced == 0) return {};
    if (error != EINVAL) return static_cast<std::errc>(error);
  } else if (errno != EACCES) {
    return Status::last();
  }
  // A folder that may not be listed, or a file system that cannot sync one: the whole file
  // system is synced instead, through the file itself or, where it has gone, the folder.
  descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) descriptor = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return Status::last();
  const Status status = syncfs(descriptor) == 0 ? Status() : Status::last();
  ::close(descriptor);
  return status;
}

}  // namespace korvo::host
