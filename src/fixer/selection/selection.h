// What the user has chosen to have done.
#pragma once

#include "fixer/data_files.h"

namespace korvo::fixer {

/// In the order of the select line.
enum class Mode { diagnose = 1, repair, shrink };

enum class ReportLevel : char { summary = 'S', detail = 'D', none = 'N' };

struct Selection {
  bool includes(int number) const { return number == file.value_or(number); }

  /// A master that this mode can work on.
  bool is_master(const FileDescription& description) const;

  /// The selected files that have a folder, key files included, in the order of their numbers.
  std::vector<const FileDescription*> files() const;

  /// Diagnose only reads the company's files.
  bool writes() const { return mode != Mode::diagnose; }

  Mode mode = Mode::diagnose;
  Company company;
  std::string company_name;
  FileDictionary dictionary;  ///< As it was when the company was chosen.
  bool dictionary_is_new = false;
  std::optional<int> file;  ///< Nothing for all files.
  ReportLevel level = ReportLevel::none;
  bool extended = false;  ///< The report gives field numbers and the headers' counters.
};

}  // namespace korvo::fixer
