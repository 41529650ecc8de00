// What a waiting commit keeps writers off beyond the files that can be read from its record: one
// whose record cannot be read whole may name more, and one that another commit has put back in
// part guards the companies that remain.
#pragma once

#include <string>
#include <vector>

#include "platform/files/commit_record.h"
#include "platform/files/commit_site.h"

namespace korvo {

struct CommitScope {
  /// Its head is lost: any company's files may be among its own.
  bool every_company = false;
  /// The companies that it names, from its head; where that is lost, those whose work files wait
  /// beside their data. These are what must be put back to clear it.
  std::vector<std::string> companies;
  /// Comparable folders in which a work file's name may be one of its own.
  std::vector<std::string> work_folders;
};

/// Whether the user must be told of `found` by what it may name rather than by its files.
bool is_guarded_by_scope(const host::Recovery& found);

/// The scope of `found`. The work files in `others_await` (comparable), which other commits still
/// need, tell nothing of its companies.
CommitScope scope_of(const host::Recovery& found, const host::Site& site,
                     const std::vector<std::string>& others_await);

/// Whether a commit of `scope` may name the file at `path` (comparable), for writing.
bool may_name(const CommitScope& scope, const std::string& path);

/// As message 24 tells them: the companies, or what is known of them.
std::string companies_for_message(const CommitScope& scope);

}  // namespace korvo
