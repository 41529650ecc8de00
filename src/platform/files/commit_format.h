// The record of a commit of several files, as it lies on the disk.
//
// The record: the tag, the number of files, each file (its work file's length and digest, the
// work file's name and the target's host path, each name after its length), the number of records
// that the commit clears and their host paths, and a checksum of everything before it. All numbers
// are big-endian. The target is named as the site names it, relative where the site's folders
// are; the work file by its name alone, since it lies beside the file that the target's name
// leads to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/descriptor.h"
#include "platform/files/digest.h"
#include "platform/status.h"

namespace korvo::host {

/// One file of a commit: a finished work file, and the file that it replaces.
struct CommitEntry {
  std::string target;  ///< A host path, as the site names the file.
  std::string work;    ///< The work file's name, without a folder.
  Contents contents;   ///< The work file's.
};

/// What a record holds, as far as it can be read.
struct CommitContents {
  enum class Form {
    current,
    earlier,  ///< Of an earlier release, whose files cannot be judged: their digests differ.
    unknown,  ///< Its tag is damaged, or it is no record at all.
  };

  Form form = Form::unknown;
  std::vector<CommitEntry> entries;  ///< Those that could be read whole.
  bool names_all_files = false;      ///< As many entries could be read as it says it has.
  std::vector<std::string> clears;   ///< The records that the commit clears.
  /// Every entry and cleared record is there, and the checksum is whole. A record is given its
  /// name only once it is complete, so one that is not has been damaged since.
  bool complete = false;
};

/// The whole record, checksum and all.
std::vector<std::uint8_t> encode_commit(const std::vector<CommitEntry>& entries,
                                        const std::vector<std::string>& clears);

CommitContents decode_commit(Data bytes);

}  // namespace korvo::host
