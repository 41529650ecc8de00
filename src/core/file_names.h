// Every file name that the system composes.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/base/format.h"
#include "core/base/text.h"
#include "core/process/state.h"
#include "platform/names.h"
#include "platform/system.h"

namespace korvo {

/// Messages show the `name` alone. Opening takes the whole path, to which this converts.
struct FileName {
  std::string folder;  ///< Empty, or ending with its separator.
  std::string name;

  std::string path() const { return folder + name; }
  operator std::string() const { return path(); }
};

/// System files and company dictionaries.
inline std::string user_folder() { return host::environment("QUSER").value_or(""); }

/// Executables.
inline std::string program_folder() { return host::environment("QPROGS").value_or(""); }

/// The shipped files: messages, help, terminal types and templates.
inline std::string master_folder() { return host::environment("QFILES").value_or(""); }

/// Whether a typed application code or company can go into a name without changing where it leads.
inline bool is_name_part(std::string_view text) {
  return text.find_first_of("\\/:.?*") == std::string_view::npos &&
         std::all_of(text.begin(), text.end(), is_printable);
}

inline FileName config_file() { return {user_folder(), "UTCONFIG.DAT"}; }
inline FileName path_table_file() { return {user_folder(), "UTPATHTB.DAT"}; }
inline FileName application_table_file() { return {user_folder(), "UTAPPLTB.DAT"}; }
inline FileName layout_update_file() { return {user_folder(), "UPDATEPL.DAT"}; }
inline FileName terminal_types_file() { return {master_folder(), "UTSCRNDF.DAT"}; }
inline FileName message_file() { return {master_folder(), "UTMESSAG.DAT"}; }

inline FileName help_file(std::string_view application) {
  return {master_folder(), format_to_buffer("%sHELP.DAT", application)};
}

inline FileName screen_format_file(std::string_view application) {
  return {master_folder(), format_to_buffer("%sSCFM.DAT", application)};
}

/// DS.DAT, FR.DAT or PL.DAT. Those of company 00 are the templates.
inline FileName company_file(const CompanyId& id, std::string_view part) {
  return {id.is_master() ? master_folder() : user_folder(),
          format_to_buffer("%s%s%s.DAT", id.application, id.company, part)};
}

inline FileName company_dictionary_file(const CompanyId& id) { return company_file(id, "DS"); }
inline FileName file_dictionary_file(const CompanyId& id) { return company_file(id, "FR"); }
inline FileName layout_file(const CompanyId& id) { return company_file(id, "PL"); }

inline FileName data_file(const CompanyId& id, int file, const std::string& folder = {}) {
  return {folder, format_to_buffer("%s%s%02d.DAT", id.application, id.company, file)};
}

/// Where a key part is built before it goes into its master's file.
inline FileName key_work_file(const CompanyId& id, int key_file, const std::string& folder) {
  return {folder, format_to_buffer("%s%s%02d.KEY", id.application, id.company, key_file)};
}

inline FileName backup_label_file(const std::string& folder) { return {folder, "BACKUP.KVX"}; }

/// `part` is "DS", "FR", "PL" or a data file's two digits.
inline FileName backup_volume_file(const CompanyId& id, std::string_view part,
                                   const std::string& folder) {
  return {folder, format_to_buffer("%s%s%s.KVX", id.application, id.company, part)};
}

inline FileName console_work_file(std::string_view application, const std::string& folder = {}) {
  return {folder, format_to_buffer("%s%02dWK.DAT", application, common().console_number)};
}

inline FileName relink_work_list_file() {
  return {"", format_to_buffer("UTIL%02dWK.LST", common().console_number)};
}

inline FileName sort_job_file(const std::string& folder = {}) {
  return {folder, format_to_buffer("WORK%02d.DAT", common().console_number)};
}

inline FileName sort_scratch_file(int number, const std::string& folder = {}) {
  return {folder, format_to_buffer("SORT%1d%02d.DAT", number, common().console_number)};
}

/// What a shrink writes: 0 for the data file and 1 for the second file of a pair.
inline FileName shrink_work_file(int index, const std::string& folder) {
  return {folder, format_to_buffer("WORK%02d.DAT", index)};
}

inline FileName shrink_list_file(const std::string& folder) { return {folder, "WORKLIST.DAT"}; }

/// The records of a station's commits of several files, and the names under which each is written
/// before it is given its own. A commit takes the first that is free and that it does not clear,
/// so that changes that wait, of one company or two, hold up no other work of the station.
inline constexpr std::array<std::string_view, 3> kCommitRecordExtensions = {"REC", "RC1", "RC2"};
inline constexpr std::array<std::string_view, 3> kCommitStagingExtensions = {"TMP", "TM1", "TM2"};
/// What an earlier release called the second record and its staging name. Such a record is still
/// finished, but no commit makes one now.
inline constexpr std::string_view kEarlierSecondRecordExtension = "CLR";
inline constexpr std::string_view kEarlierSecondStagingExtension = "CLT";

inline FileName commit_record_file(int console = common().console_number, size_t which = 0) {
  return {user_folder(), format_to_buffer("COMMIT%02d.", console) +
                             std::string(kCommitRecordExtensions.at(which))};
}
inline FileName commit_staging_file(int console = common().console_number, size_t which = 0) {
  return {user_folder(), format_to_buffer("COMMIT%02d.", console) +
                             std::string(kCommitStagingExtensions.at(which))};
}

/// The name that every record and staging file fits, in any case.
inline constexpr std::string_view kCommitFilePattern = "COMMIT??.*";

/// Whether `name`, in any case, is a record's.
inline bool is_commit_record_name(std::string_view name) {
  const auto fits = [&](std::string_view extension) {
    return host::matches_pattern(name, "COMMIT??." + std::string(extension));
  };
  return std::ranges::any_of(kCommitRecordExtensions, fits) || fits(kEarlierSecondRecordExtension);
}

/// Whether `name`, in any case, is a staging file's; `record` is then the name that it is to have.
inline bool is_commit_staging_name(std::string_view name, std::string& record) {
  const auto fits = [&](std::string_view extension) {
    return host::matches_pattern(name, "COMMIT??." + std::string(extension));
  };
  const auto with = [&](std::string_view extension) {
    record = std::string(name.substr(0, name.size() - extension.size())) + std::string(extension);
    return true;
  };
  for (size_t which = 0; which < kCommitStagingExtensions.size(); ++which) {
    if (fits(kCommitStagingExtensions[which])) return with(kCommitRecordExtensions[which]);
  }
  return fits(kEarlierSecondStagingExtension) && with(kEarlierSecondRecordExtension);
}

/// The company ("KVAP01") whose dictionary, layouts or data file `name` (without a folder, in any
/// case) is; empty for any other name.
inline std::string company_of_file_name(std::string_view name) {
  constexpr size_t kBaseLength = 8;  // Application, company and part.
  constexpr std::string_view kExtension = ".DAT";
  if (name.size() != kBaseLength + kExtension.size() ||
      !host::matches_pattern(name.substr(kBaseLength), kExtension))
    return {};
  const std::string part = upper_case_string(name.substr(kBaseLength - 2, 2));
  const bool is_digits = std::all_of(part.begin(), part.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
  if (!is_digits && part != "DS" && part != "FR" && part != "PL") return {};
  return upper_case_string(name.substr(0, kBaseLength - 2));
}

/// The extension of the file that is written beside a file in order to replace it.
inline constexpr std::string_view kReplacementExtension = ".NEW";

/// The file that is written beside `target` in order to replace it.
inline std::string replacement_name(std::string_view target) {
  return std::string(target.substr(0, target.rfind('.'))) + std::string(kReplacementExtension);
}

/// Whether `name`, without a folder and in any case, is one that the system gives the work file of
/// a commit of several files: a shrink's, or the replacement of a file; with `target`, of that
/// file.
inline bool is_commit_work_file_name(std::string_view name, std::string_view target = {}) {
  return host::matches_pattern(name, target.empty() ? "*" + std::string(kReplacementExtension)
                                                    : replacement_name(target)) ||
         host::matches_pattern(name, shrink_work_file(0, "").name) ||
         host::matches_pattern(name, shrink_work_file(1, "").name);
}

/// The company whose file `name` (without a folder, in any case) is, or replaces as a work file;
/// empty for a shrink's work file, which any company of its folder may have, and for other names.
inline std::string company_of_work_file(std::string_view name) {
  if (!host::matches_pattern(name, "*" + std::string(kReplacementExtension)))
    return company_of_file_name(name);
  return company_of_file_name(
      std::string(name.substr(0, name.size() - kReplacementExtension.size())) + ".DAT");
}

/// The staging name of the record `name`, without a folder.
inline std::string commit_staging_name(std::string_view name) {
  const auto with = [&](std::string_view extension) {
    return std::string(name.substr(0, name.rfind('.') + 1)) + std::string(extension);
  };
  for (size_t which = 0; which < kCommitRecordExtensions.size(); ++which) {
    if (host::matches_pattern(name, "COMMIT??." + std::string(kCommitRecordExtensions[which])))
      return with(kCommitStagingExtensions[which]);
  }
  return with(kEarlierSecondStagingExtension);
}

// The traces of the report format editor, in the current folder.
inline constexpr std::string_view kAllocationTraceName = "malloc.dump";
inline constexpr std::string_view kReleaseTraceName = "free.dump";

// Files that are created and deleted again, to see whether a folder accepts one.
inline constexpr std::string_view kProgramProbeName = "Q2YXTF.FJK";
inline constexpr std::string_view kDataProbeName = "Q2YXTF.TMP";
inline std::string console_probe_name() {
  return format_to_buffer("Q2YXTF%02d.TMP", common().console_number);
}

}  // namespace korvo
