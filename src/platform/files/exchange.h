#pragma once

#include <span>
#include <string>

#include "platform/files/file.h"

namespace korvo::host {

/// Puts a finished work file in the place of its target by one rename.
class Exchange {
 public:
  /// `target` holds the file `name` exclusively, or is not open when there is no such file yet.
  Exchange(File& work, const File& target, std::string_view name);

  /// Carries out all of `exchanges` or, after a failure, none. On success the new files are on the
  /// disk with their targets' group and permissions, and each work handle is open on its new name.
  static Status commit(std::span<Exchange> exchanges);

 private:
  Status prepare();
  Status rename_over_target();
  void undo();
  void finish(bool committed);

  File* work_;
  const File* target_;
  std::string name_;
  std::string path_;
  std::string kept_path_;  ///< A second name of the old file, by which a rename is undone.
  bool renamed_ = false;
};

}  // namespace korvo::host
