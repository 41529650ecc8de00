// The record of a commit of several files, by which the next program finishes one that a process
// left half done.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file.h"

namespace korvo::host {

/// One file of a commit: a finished work file, and the file that it replaces. Paths are absolute.
struct CommitEntry {
  std::string work;
  std::string target;
  /// The work file's, so that a later file of the same name is never taken for it.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

/// Before the record is complete a commit is undone, by deleting its work files; once it is, the
/// commit is carried out, by renaming each one that is still there over its target.
class CommitRecord {
 public:
  /// Holds the record `name` alone and writes the entries, not yet complete. An older record of
  /// the same name is finished first; `kInUse` if it cannot be.
  Status begin(std::string_view name, std::span<const CommitEntry> entries);

  /// Puts the record, complete, and the names of the work files in `folders` on the disk.
  Status complete(std::span<const std::string> folders);

  /// Deletes the record once the commit has been carried out or undone.
  Status remove();

  /// Leaves the record on the disk for the next program, which finishes the commit.
  void keep();

 private:
  File file_;
  std::vector<std::uint8_t> bytes_;
};

/// Renames the work file over its target, which the caller holds, or else takes first. `false`
/// when the disk or another station refuses.
enum class Targets { held, to_take };
bool put_in_place(const CommitEntry& entry, Targets targets);

/// Puts the targets' folders on the disk. `not_done` gets the entries of a folder that refuses,
/// unless it has them already.
void sync_target_folders(std::span<const CommitEntry> entries, std::vector<CommitEntry>& not_done);

/// Finishes the commit of the record `name`, unless its process still runs (`kInUse`). Where the
/// disk or another station keeps a file from being put in place, the record stays, `not_done`
/// names those files and the result is `kUnfinished`.
Status finish_commit(std::string_view name, std::vector<CommitEntry>& not_done);

/// The host's identity of a file.
Status identify_file(const std::string& path, std::uint64_t& device, std::uint64_t& inode);

/// The folder of `path`, up to its last separator.
std::string folder_of(const std::string& path);

/// The folders of `paths`, each once.
std::vector<std::string> folders_of(std::span<const std::string> paths);

}  // namespace korvo::host
