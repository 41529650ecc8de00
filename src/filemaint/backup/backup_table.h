// The files of a company that are backed up or restored, in the order in which they go on the
// disks.
#pragma once

#include <optional>
#include <vector>

#include "core/dictionary/file_dictionary.h"
#include "core/file_names.h"

namespace korvo {

// A data file's code is its number.
inline constexpr int kCompanyDictionaryCode = 100;
inline constexpr int kFileDictionaryCode = 101;
inline constexpr int kLayoutsCode = 102;

struct BackupFileEntry {
  int code = 0;
  int record_length = 0;
  std::string description{};
  PathCode path_code = 0;   ///< Of a data file.
  int64_t backup_size = 0;  ///< An estimate, made for a backup only.

  bool is_data_file() const { return code < kCompanyDictionaryCode; }

  /// DS.DAT is the one file that begins with no `FileHeader`.
  bool has_header() const { return code != kCompanyDictionaryCode; }

  /// "DS", "FR", "PL" or the two digits.
  std::string file_part() const;
};

using BackupTable = std::vector<BackupFileEntry>;

struct BackupSelection {
  CompanyId company;
  std::string folder{};
  std::optional<int> code{};  ///< Of the one file chosen; nothing for all of them.

  bool includes(const BackupFileEntry& entry) const { return !code || *code == entry.code; }

  FileName backup_file(const BackupFileEntry& entry) const {
    return backup_volume_file(company, entry.file_part(), folder);
  }
};

/// DS.DAT, FR.DAT or PL.DAT. Always in the user folder: the templates are never restored over.
FileName dictionary_file_of(const CompanyId& id, int code);

/// Where the company keeps the entry's file. Shows its failure.
Result locate_company_file(const CompanyId& id, const BackupFileEntry& entry, FileName& file);

/// The last record that is copied: the capacity, or in DS.DAT the "LAST" record. A file that ends
/// before its records do, or whose header would leave some out, is refused.
Result count_source_records(const BackupFileEntry& entry, Slot source, int32_t& records);

/// DS.DAT, FR.DAT, PL.DAT and every master that `dictionary` describes.
BackupTable list_company_files(const FileDictionary& dictionary);

/// Estimates the sizes, and drops PL.DAT if the company has none. A file that cannot be read is
/// shown and stays listed, so that no backup of all files is complete without it.
void size_backup_table(const CompanyId& id, BackupTable& table);

}  // namespace korvo
