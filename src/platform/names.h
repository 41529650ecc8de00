// File names as the system spells them: `\` and `/` both separate, case does not matter, and `A:`
// to `Z:` are the folders in DRIVE_A to DRIVE_Z.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace korvo::host {

/// Who named a file, which decides what it is called when it is new.
enum class Naming {
  system,  ///< Composed by the system: a new file gets its upper-case name.
  user,    ///< Typed by the user: a new file gets the name as it was typed.
};

/// The host path of `name`. Each component is looked up as spelled, then ignoring case; a last
/// component that does not exist gets the name that `naming` gives a new file.
Status resolve_name(std::string_view name, std::string& path, Naming naming = Naming::system);

/// What tells whether the names in a folder have changed: its device, inode and change time.
struct FolderStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t seconds = 0, nanoseconds = 0;
  friend bool operator==(const FolderStamp&, const FolderStamp&) = default;
};

/// The stamp of `folder` where it proves something: not where the folder cannot be looked at, nor
/// within the last tick of the file system's clock, in which a change may keep the time.
std::optional<FolderStamp> settled_stamp_of(const std::string& folder);

/// `text` in upper case, as the system spells the names that it gives.
std::string upper_case(std::string_view text);

/// The same path, made absolute.
Status resolve_absolute_name(std::string_view name, std::string& path);

/// Makes the folder `name`, the last of its path, called as `name` spells it, with the group and
/// permissions of the folder above it, and puts its name on the disk. `file_exists` where anything
/// has that name already.
Status make_folder(std::string_view name);

/// Whether `name` fits a pattern of `?` and `*`, ignoring case.
bool matches_pattern(std::string_view name, std::string_view pattern);

/// The plain files that fit `pattern` (a folder, then a name with wildcards), without the folder.
/// Fails when the folder cannot be found or read.
Status find_files(std::string_view pattern, std::vector<std::string>& names);

/// The same, with none for a folder that cannot be searched.
std::vector<std::string> find_files(std::string_view pattern);

}  // namespace korvo::host
