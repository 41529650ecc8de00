#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files/descriptor.h"
#include "platform/files/digest.h"
#include "platform/names.h"

namespace korvo::host {

class FileCache;

enum class Sharing {
  shared,     ///< Beside other shared handles. Every transfer goes to the host.
  exclusive,  ///< Alone. Reads are cached, writes go out at once.
  work,       ///< Alone. Writes are deferred until a `flush`, whose result the owner must check.
};

enum class Creation {
  never,
  if_missing,
  only_new,
  emptied,  ///< Created, or emptied once it is certain that nobody else has it open.
  /// Created anew: an older file of the name is deleted once nobody else has it open, so that
  /// whatever has been known of that one is never true of the new file.
  afresh,
};

/// A file open for reading and writing, or for reading alone.
///
/// Share modes and region locks are both open-file-description locks. They conflict between two
/// handles of one process, outlive the close of another handle and vanish with a killed process.
class File {
 public:
  File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  /// `kInUse` when the share modes conflict.
  Status open(std::string_view name, Sharing sharing, Creation creation = Creation::never,
              Naming naming = Naming::system);

  /// Flushes first.
  Status close();

  /// Deletes and closes a file that is held alone.
  Status remove();

  /// Moves a file that is held alone to the name `name`, where no file has it, and puts the new
  /// name on the disk. `file_exists` where one has.
  Status give_name(std::string_view name);

  /// Like `open` of a file that exists, for a use that only reads: every write is refused. On a
  /// disk mounted read-only, where nobody can open the file for writing, it is opened for reading,
  /// and an exclusive handle shares it with other readers, whom it cannot keep out.
  Status open_for_reading(std::string_view name, Sharing sharing);

  /// Lets shared handles in beside this one, which stays open, for reading alone: whatever would
  /// hold the file alone is still kept out. The share mode changes in one step, so nobody can take
  /// the file in between.
  Status share();

  void swap(File& other) noexcept;

  bool is_open() const { return descriptor_ >= 0; }
  bool is_shared() const { return is_open() && !cache_; }

  /// All of `buffer`, or `kEndOfFile`.
  Status read(Buffer buffer, std::int64_t offset);
  Status write(Data data, std::int64_t offset);
  Status size(std::int64_t& bytes) const;

  /// Makes the file at least this long, with the room taken on the disk, or leaves it as it was.
  Status extend(std::int64_t bytes);

  /// Hands deferred writes to the host.
  Status flush();

  /// Flushes, then gives the length and digest of what the host holds, without reading back what
  /// this handle has just written where it can.
  Status measure(Contents& contents);

  /// Returns once everything written, and the name of a new file, is on the disk.
  Status sync();

  /// Returns once everything written is on the disk, whatever becomes of the name.
  Status sync_contents();

  /// `kLocked` at once when another handle has locked any of these bytes.
  Status lock(std::int64_t offset, std::int64_t length);
  Status unlock(std::int64_t offset, std::int64_t length);
  bool is_locked_elsewhere(std::int64_t offset, std::int64_t length) const;

 private:
  friend class Exchange;
  friend Status copy_access_rights(const File& from, const File& to);

  Status open_named(std::string_view name, Sharing sharing, Creation creation, Naming naming);
  Status open_descriptor(Creation creation);
  Status claim(Sharing sharing);
  bool name_leads_here() const;
  Status start_caching(Sharing sharing, Creation creation);

  int descriptor_ = -1;
  std::string path_;
  bool name_is_new_ = false;
  bool writes_refused_ = false;
  bool reads_only_ = false;  ///< The host would not let the descriptor write.
  std::unique_ptr<FileCache> cache_;
};

/// Gives `to` the group and permissions of `from`: stations may be different users, who share
/// their files through the group.
Status copy_access_rights(const File& from, const File& to);

/// `kInUse` while anyone holds the file open.
Status remove_file(std::string_view name);

/// Whether anything has the host path `path`, a link that leads nowhere included.
bool is_there(const std::string& path);

/// Puts the names in the folder of the host path `path` on the disk: by syncing the folder or,
/// where it may not be opened or synced, its whole file system. A failure is the host's answer.
Status sync_folder_of(const std::string& path);

}  // namespace korvo::host
