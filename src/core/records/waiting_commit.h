// A commit that waits, as the last check found it, and what the user hears of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/records/commit_scope.h"
#include "platform/files/commit_record.h"

namespace korvo {

/// A commit that its process left, or that another process is at, as the last check found it.
struct Waiting {
  std::string record;  ///< A host path.
  host::Recovery found;
  std::vector<std::string> targets{};       ///< Comparable.
  std::vector<std::string> target_names{};  ///< Upper case, without their folders.
  std::vector<std::string> awaited{};  ///< Comparable work files whose contents it still needs.
  /// For a record that cannot be read whole, or that another commit has put back in part: what
  /// else it may name.
  std::optional<CommitScope> scope{};
};

/// What the user hears of a commit that waits: the message and its insert.
struct Told {
  Result message;
  std::string insert;
};

/// What the user hears of `commit`, as the main menu's start tells it and as the refusal of one of
/// its files does.
Told told_of(const Waiting& commit);

}  // namespace korvo
