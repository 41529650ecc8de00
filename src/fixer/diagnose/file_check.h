// Diagnosing or repairing one master file. The key parts are left as they are.
#pragma once

#include <functional>

#include "fixer/data_files.h"
#include "fixer/diagnose/field_check.h"

namespace korvo::fixer {

struct CheckRequest {
  Company company;
  int file = 0;
  bool repairs = false;
  bool dictionary_is_new = false;  ///< Its counts are the template's, and say nothing of the file.
};

/// Told of the work as it goes on.
struct CheckListener {
  std::function<void()> on_open = [] {};
  std::function<void(Slot file, const FileHeader&, int32_t dictionary_count)> on_start =
      [](Slot, const FileHeader&, int32_t) {};
  std::function<void(int32_t record)> on_progress = [](int32_t) {};

  /// The record, 0 for the header, is in the file's buffer.
  std::function<void(int32_t record, const FieldDescriptor&, const FieldCheck&)> on_bad_field =
      [](int32_t, const FieldDescriptor&, const FieldCheck&) {};

  /// One line about the file's structure or counts.
  std::function<void(std::string_view)> on_detail = [](std::string_view) {};
  std::function<void()> on_dictionary_update = [] {};

  /// A repair has left the key parts to be rebuilt: the data part could only be ended over them.
  std::function<void()> on_keys_damaged = [] {};
};

struct ErrorTally {
  static constexpr size_t kMaxFields = 365;

  struct FieldCount {
    int number;
    int32_t occurrences;
  };

  void count(int field, Verdict verdict);

  int32_t errors = 0;
  int32_t deletes = 0;
  std::vector<FieldCount> fields;  ///< Those to be cleaned, in the order in which they were met.
};

/// Checks every field of every record, the end of the data part, the header and the count in
/// FR.DAT. A repair has succeeded only when all of its changes are on the disk.
Outcome check_data_file(const CheckRequest& request, FileDictionary& dictionary,
                        const CheckListener& listener, ErrorTally& tally);

}  // namespace korvo::fixer
