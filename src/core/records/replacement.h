#pragma once

#include <list>
#include <span>

#include "core/records/record_file.h"
#include "core/records/recovery.h"

namespace korvo {

/// A file that is deleted when it goes out of scope. Its writes are deferred.
class WorkFile {
 public:
  WorkFile() = default;
  WorkFile(WorkFile&&) = default;
  ~WorkFile() { discard(); }

  Result create(const std::string& name);
  void discard();

  /// Hands over the open file, which is then no longer deleted.
  OpenFile keep() { return std::move(file_); }

  operator Slot() const { return file_; }
  bool is_open() const { return file_.is_open(); }

 private:
  OpenFile file_;
};

/// What the program of a commit of several files says at its end, so that the program that finishes
/// the commit, should this process not, says it too.
struct Closing {
  Result message = Result::ok;
  std::string insert{};
};

/// Where the work file `work_name` that replaces `target` is made: beside the file that the name
/// `target` leads to, so that the rename stays on one disk and a link is kept. By default it is
/// `replacement_name(target)`.
std::string work_file_for(const std::string& target, const std::string& work_name = {});

/// The one way in which a file is replaced: a work file is written beside it, put on the disk and
/// renamed over it. Until then the target is untouched, and an abandoned work file is deleted.
///
/// Files replaced together are one commit, whose record lets the next program finish it should
/// the process end half way; a failure before the record is complete leaves every file as it was.
/// `commit_unfinished` tells of a commit that the disk kept from finishing, even once more right
/// away: its files are then put in place by the next program, and the user has been told which
/// ones wait.
class Replacement {
 public:
  struct Options {
    /// The target, where the caller holds it exclusively already and does so until the commit.
    /// Otherwise the replacement takes it, if it exists.
    Slot held = Slot::none;
    std::string work_name{};  ///< Its folder is where the target lies, whatever is given.
  };

  /// `commit_unfinished` while a commit that could not be finished waits to replace the target
  /// or to rename the work file.
  Result begin(const std::string& target, const Options& options);
  Result begin(const std::string& target);

  /// The work file. After the commit it is the new file, like any that is held exclusively.
  operator Slot() const { return committed_.is_open() ? Slot(committed_) : Slot(work_); }

  /// The file that is being replaced, for reading; `Slot::none` when there is none.
  Slot target() const { return target_slot_; }

  Result commit();

  /// All of them or, after a failure, none.
  static Result commit_together(std::span<Replacement* const> replacements,
                                const Closing& closing = {});

  /// After the commit, for a caller who goes on holding the file.
  OpenFile take_new_file() { return std::move(committed_); }

 private:
  friend class ReplacementBatch;

  std::string target_name_;
  OpenFile own_hold_;
  Slot target_slot_ = Slot::none;
  WorkFile work_;
  OpenFile committed_;
};

/// Replacements that take effect together, in a number for which the slots might not suffice.
class ReplacementBatch {
 public:
  /// Takes the finished work file and the hold of its target out of their slots.
  void take_over(Replacement& replacement);

  /// All of them or, after a failure, none.
  Result commit(const Closing& closing = {});

 private:
  struct Entry {
    ~Entry();  ///< Deletes a work file that is still open.

    std::string name;
    host::File work;
    host::File target;
  };

  std::list<Entry> entries_;
};

}  // namespace korvo
