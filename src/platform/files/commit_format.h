// The record of a commit of several files, as it lies on the disk.
//
// The record: the tag, the number of files, each file (its work file's length and digest, the
// work file's name and the target's host path, each name after its length), the number of records
// that the commit clears and, for each, its host path and the length and digest of the record as
// it was when the commit chose to clear it, the message that the commit's program gives once the
// commit has been carried out, and a checksum of everything before it. All numbers are big-endian.
// The target is named as the site names it, relative where the site's folders are; the work file
// by its name alone, since it lies beside the file that the target's name leads to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/descriptor.h"
#include "platform/files/digest.h"
#include "platform/status.h"

namespace korvo::host {

/// One file of a commit: a finished work file, and the file that it replaces.
struct CommitEntry {
  std::string target;  ///< A host path, as the site names it.
  std::string work;    ///< The work file's name, without a folder.
  Contents contents;   ///< The work file's.
};

/// A record that a commit makes obsolete, and deletes once it has been carried out.
struct ClearedRecord {
  std::string name;  ///< A host path.
  /// The record's length and digest when it was chosen, so that a later record of the same name
  /// is never taken for it. A record of the previous form does not tell.
  std::optional<Contents> was;
};

/// What the commit's program says at its end, as a message number and its insert, so that the
/// program that finishes a commit left half done can say it too. Message 0 says nothing.
struct ClosingMessage {
  std::uint16_t message = 0;
  std::string insert{};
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
  std::vector<ClearedRecord> clears;
  ClosingMessage closing;
  /// Every part that it says it has could be read, up to its last byte: a count that damage has
  /// lowered leaves bytes over, and one that damage has raised runs past the end.
  bool is_read_to_its_end = false;
  /// Every entry and cleared record is there, and the checksum is whole. A record is given its
  /// name only once it is complete, so one that is not has been damaged since.
  bool complete = false;
};

/// The whole record, checksum and all.
std::vector<std::uint8_t> encode_commit(const std::vector<CommitEntry>& entries,
                                        const std::vector<ClearedRecord>& clears,
                                        const ClosingMessage& closing);

CommitContents decode_commit(Data bytes);

/// What tells one record from another of the same name: its length and a digest of its bytes.
Contents identity_of_record(Data bytes);

}  // namespace korvo::host
