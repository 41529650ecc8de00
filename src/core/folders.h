// Folder entries, and the files that folders hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/file_names.h"

namespace korvo {

inline constexpr size_t kLongestPath = 79;

/// What the path table holds.
inline constexpr size_t kLongestFolder = PathRecord::kCapacity;

enum class PathKind {
  file,
  folder,  ///< Gets its closing separator; a single letter gets its colon.
};

/// A typed path up to its first space, with its $VARIABLES filled in and `\` as its separator.
/// Nothing when the result is longer than `kLongestPath`.
std::optional<std::string> expand_path(std::string_view path, PathKind kind);

bool test_directory_writable(std::string_view folder, std::string_view probe_name);

inline bool probe_data_directory(std::string_view folder) {
  return test_directory_writable(folder, kDataProbeName);
}

/// A typed folder, expanded, provided that it fits the path table and accepts a new file.
std::optional<std::string> usable_folder(std::string_view typed, std::string_view probe_name);

/// The names, upper-cased and sorted, that fit a pattern of `?` and `*`. Fails with `io_error`
/// when the folder cannot be found or read.
Result list_matching_files(std::string_view folder, std::string_view pattern,
                           std::vector<std::string>& names);

/// The same, with none for a folder that cannot be searched.
std::vector<std::string> list_matching_files(std::string_view folder, std::string_view pattern);

/// The companies other than 00 that have a DS.DAT for an application that fits `applications`. A
/// search that fails is shown, and then there are none.
std::vector<std::string> list_companies(std::string_view applications = "KV??");

/// The applications that fit `applications` and have a DS.DAT for `company`; none for company 00.
/// A search that fails is shown.
std::vector<std::string> list_company_applications(std::string_view company,
                                                   std::string_view applications = "KV??");

}  // namespace korvo
