// The record of a commit of several files, by which the next program finishes one that a process
// left half done.
//
// What is on the disk after each step of a commit, and what a recovery does if the power goes
// there:
//
//  1. Each work file is written beside the file that its target's name leads to, synced, and
//     then its folder is synced. Power cut: no record has its name; the targets are untouched.
//     The work files stay until the same program runs again, which makes them anew.
//  2. The whole record, checksum and all, is written under a staging name and its contents are
//     synced. Power cut: the same; the next program deletes the staging file, if it is there,
//     and the work files that it names.
//  3. The record is given its name by a rename that replaces nothing, and the system folder is
//     synced, once, for both names. A rename that the host cannot make without replacing is a link
//     and an unlink: a cut between the two leaves both names on one file, and the staging name is
//     then simply dropped. From here the commit only goes forward. A record under its name is
//     complete: one that is not has been damaged since, and is judged as one that cannot be judged.
//  4. Each work file is renamed over the file that its target leads to, and the targets' folders
//     are synced. Power cut: each file either still waits in its work file (a rename not yet on
//     the disk comes back undone) or has its new contents in place; the recovery renames those
//     that wait.
//  5. The records that the commit clears are deleted, each only where it is still the record
//     that was chosen, then the record itself, and the system folder is synced. Power cut: a
//     record that comes back names files that are all in place, and the recovery deletes it,
//     leaving alone a record that another station has made since under a cleared name.
//
// A recovery trusts only what it finds on the disk. A file is named as the site names it
// (relative where the site's folders are), so that a moved or copied site is finished where it
// now lies, and known by its length and a digest of its contents. It first judges every file:
// done where its target holds the recorded contents, waiting where its work file does, and not
// judged at all where a link of its target's chain leads nowhere. Only where every file is done
// or waits does it take every target and rename those that wait; otherwise it changes nothing and
// says why. A record that cannot be read whole may name more than can be read of it: the caller
// keeps writers off all that it may name.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/commit_format.h"
#include "platform/files/commit_site.h"
#include "platform/files/file.h"

namespace korvo::host {

/// What a recovery made of a record.
enum class Verdict {
  finished,    ///< Carried out or undone; the record is gone, or never was.
  live,        ///< Its process is still at it, or another is finishing it.
  held,        ///< Its files can be put in place, but the disk or another station keeps them.
  stranded,    ///< Its files cannot be judged, or another commit has put some back: nothing was
               ///< changed.
  foreign,     ///< It names a file that is not the site's own: nothing was changed.
  unwritable,  ///< This station may not take it: nothing was changed.
  unreadable,  ///< It cannot be read whole, so it may name more than it shows: nothing was changed.
  undeletable,  ///< Carried out, every file in place, but its record cannot be deleted.
};

/// A record that a recovery could not delete, and why.
struct Undeleted {
  std::string record;  ///< A host path.
  std::string reason;
};

struct Recovery {
  Verdict verdict = Verdict::finished;
  std::vector<CommitEntry> entries;  ///< All of it that could be read.
  /// Why it cannot be read whole, if it cannot. One that cannot may name more files than
  /// `entries`.
  CommitContents::Loss loss = CommitContents::Loss::none;
  /// What it says it may touch, where its head could be read.
  std::optional<CommitHead> head;
  Contents identity;               ///< Of the record as it was read, for a commit that clears it.
  std::vector<std::string> named;  ///< The files that the user must hear of.
  std::vector<std::string> in_place;  ///< Targets that hold their new contents already.
  /// Each link that leads to nothing, as "LINK -> WHERE", that keeps a file from its place.
  std::vector<std::string> links_to_nothing;
  /// Each link of a target's chain that leads round in a loop.
  std::vector<std::string> loops;
  /// Host paths of the work files that hold contents it still needs.
  std::vector<std::string> awaited;
  std::string reason;  ///< Why it could not be taken, read or deleted.
  /// It was carried out, and deleted or cut down records that it clears: they must be judged again.
  bool changed_others = false;
  /// Records that it clears, or itself, that could not be deleted.
  std::vector<Undeleted> undeleted;
  /// What its program would have said at the end, for a commit that this recovery carried out.
  ClosingMessage closing;

  bool is_read_whole() const { return loss == CommitContents::Loss::none; }
};

/// The record of a live commit: written whole, then named, then deleted.
class CommitRecord {
 public:
  /// Writes the record under `staging`, held alone, with the group and permissions of
  /// `rights_from` where that is open, and puts its contents on the disk. `kCommitting` while
  /// another process holds a record of either name, and `file_exists` when one that nobody holds
  /// has the name.
  Status begin(std::string_view name, std::string_view staging, const CommitHead& head,
               const std::vector<CommitEntry>& entries, const std::vector<ClearedRecord>& clears,
               const ClosingMessage& closing, const File* rights_from);

  /// Gives the record its name, and puts the name on the disk: the staging name never needs to
  /// be there on its own.
  Status complete();

  /// Deletes the record once the commit has been carried out or undone, and puts that on the
  /// disk.
  Status remove();

  /// Whether the record still has its name, as after a deletion that failed.
  bool is_there() const;

  /// Leaves the record on the disk for the next program, which finishes the commit.
  void keep();

 private:
  std::string name_;
  File file_;
};

/// Finishes the commit of the record `name` where it can judge it, and says what it found.
void recover_commit(std::string_view name, const Site& site, Recovery& recovery);

/// Deletes the record `staging` of a commit whose process ended before the record had its name
/// `name`, and the work files of the site that it names and that still hold what it has: such a
/// commit had put nothing in place. One that a process holds is left alone.
void discard_unnamed_commit(std::string_view staging, std::string_view name, const Site& site);

/// Deletes the records `clears`, which a commit that has been carried out made obsolete, with
/// those of their work files at the site that are still as they left them, and cuts down to the
/// companies that remain one that names others beside those that the commit put back. Only records
/// in the folder of `record`, the one that clears them, and with a record's name are touched, and
/// each only where it is still the record that was chosen: a record that has been made since under
/// the same name is another station's change. A record that does not tell what it chose is known
/// by its files: it is cleared only where they are all among `replaced`, the targets of the commit.
/// A work file is deleted only once its record is gone. Returns whether any record was deleted or
/// cut down; `undeleted` gets those that could not be.
bool clear_records(std::span<const ClearedRecord> clears, std::string_view record,
                   std::span<const CommitEntry> replaced, const Site& site,
                   std::vector<Undeleted>& undeleted);

}  // namespace korvo::host
