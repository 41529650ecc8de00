// The record of a commit of several files, as it lies on the disk.
//
// The record: the tag; its head, which says what the commit may touch (its flags, the companies
// whose files it names, the folders where its work files lie and the program that made it, each
// name after its length) with a checksum of the head alone, so that what a record keeps writers off
// is known however much of the rest is lost; then the number of files, each file (its work file's
// length and digest, the work file's name and the target's host path), the number of records that
// the commit clears and, for each, its host path, the length and digest of the record as it was
// when the commit chose to clear it, the companies that the commit puts back and those that the
// record still guards after it, then the message that the commit's program gives once the commit
// has been carried out, and a checksum of everything before it. All numbers are big-endian. The
// target is named as the site names it, relative where the site's folders are; the work file by its
// name alone, since it lies beside the file that the target's name leads to.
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

/// What a commit may touch, as its record's head says it.
struct CommitHead {
  /// A commit that another one has put back in part: what is left of it is never carried out,
  /// and it guards only the companies that have not been put back yet.
  bool overruled = false;
  /// The files of the companies are not all listed: the record was damaged before it was put back
  /// in part.
  bool files_lost = false;
  /// Its work files may lie wherever any company's files lie, not only in `folders`.
  bool every_folder = false;
  std::vector<std::string> companies;  ///< Whose files it names, as "KVAR01".
  std::vector<std::string> folders;    ///< Host paths of the folders where its work files lie.
  /// The code of the program that made it, as "UTIL10": a program may take up again a change of
  /// its own that was cut short.
  std::string program{};
};

/// A record that a commit makes obsolete, and deletes once it has been carried out.
struct ClearedRecord {
  std::string name;  ///< A host path.
  /// The record's length and digest when it was chosen, so that a later record of the same name
  /// is never taken for it. A record of an earlier form does not tell.
  std::optional<Contents> was;
  /// The companies whose files the commit puts back, and those that the record still names
  /// beside them: where some remain, the record is cut down to them rather than deleted.
  std::vector<std::string> put_back{};
  std::vector<std::string> remaining{};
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
  /// Why a record cannot be read whole.
  enum class Loss {
    none,
    cut_short,  ///< It ends before all that it says it has.
    damaged,    ///< Its bytes are not those that were written.
    earlier,    ///< It is of an earlier form, whose checksum, if any, cannot be trusted.
  };

  Form form = Form::unknown;
  /// Read whole when it names no file that could not be read. One that is not may name more files,
  /// of more companies, than `entries` shows.
  Loss loss = Loss::damaged;
  /// Its head, where that could be read whole; a record of a form without one has none.
  std::optional<CommitHead> head;
  std::vector<CommitEntry> entries;  ///< Those that could be read whole.
  std::vector<ClearedRecord> clears;
  ClosingMessage closing;
  /// As many files as it says it has, and nothing over: a count that damage has lowered leaves
  /// bytes over, and one that damage has raised runs past the end. Its checksum may still fail.
  bool counts_hold = false;

  bool is_read_whole() const { return loss == Loss::none; }
};

/// Whether a record of `entries` can be written: every name fits its length, and neither the
/// number of files nor the whole record is more than a record may hold.
Status check_commit(const CommitHead& head, const std::vector<CommitEntry>& entries,
                    const std::vector<ClearedRecord>& clears, const ClosingMessage& closing);

/// The whole record, checksum and all. What `check_commit` refuses must not be encoded.
std::vector<std::uint8_t> encode_commit(const CommitHead& head,
                                        const std::vector<CommitEntry>& entries,
                                        const std::vector<ClearedRecord>& clears,
                                        const ClosingMessage& closing);

CommitContents decode_commit(Data bytes);

/// What tells one record from another of the same name: its length and a digest of its bytes.
Contents identity_of_record(Data bytes);

/// No record is longer than this.
inline constexpr std::int64_t kLongestRecord = std::int64_t{1} << 20;

}  // namespace korvo::host
