// The data-file initializer. It builds a master's combined file, empty: the data part and, behind
// it, a key part for each of the master's key files.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "core/dictionary/file_dictionary.h"
#include "core/file_names.h"

namespace korvo {

struct EmptyFileOptions {
  /// The capacity of the data part, in place of its records wanted. Key parts always get the nodes
  /// wanted.
  std::optional<int32_t> records{};

  /// `damaged` for a caller who goes on to write records without their keys.
  KeyState key_state = KeyState::valid;

  /// A file whose header fields, those behind the four counters, are carried over.
  Slot header_source = Slot::none;

  /// Takes the room on the disk for the whole file before anything is written, so that a full disk
  /// is found at once and not when the deferred writes go out.
  bool reserves_room = false;

  /// How many records the caller has written at the start of the data part, its header among
  /// them, where it has: the free records follow them.
  int64_t records_written = 0;
};

/// Writes the parts of `master` into the new file `file`, as a rule a replacement's work file, and
/// on success notes their sizes in `dictionary`, which the caller saves. Shows nothing.
Result build_empty_data_file(FileDictionary& dictionary, int master, Slot file,
                             const EmptyFileOptions& options = {});

/// How long `build_empty_data_file` makes the file, which is the room that it takes on the disk,
/// with its refusal of one that cannot be built.
Result empty_data_file_length(FileDictionary& dictionary, int master,
                              std::optional<int32_t> records, int64_t& length);

struct InitializeOptions {
  bool keeps_header_fields = false;  ///< Those of the existing file, if there is one.
  std::function<void(const FileName&)> on_start = [](const FileName&) {};
};

struct [[nodiscard]] InitializeOutcome {
  Result result = Result::ok;
  int file = 0;  ///< The data file at fault; 0 when it is FR.DAT.

  bool ok() const { return result == Result::ok; }
};

/// Replaces a company's data files by empty ones and brings FR.DAT in line, in one commit: all of
/// them or, after a failure, none. File 99 is passed over. Every failure but `kNoSuchPath` has
/// been shown.
InitializeOutcome initialize_data_files(const CompanyId& id, std::span<const int> files,
                                        const InitializeOptions& options = {});

/// The same for one data file.
Result initialize_data_file(const CompanyId& id, int file, const InitializeOptions& options = {});

}  // namespace korvo
