// What the dialogues of company installation share. Everything here shows its own failure.
#pragma once

#include "core/dictionary/file_dictionary.h"
#include "core/folders.h"
#include "runtime/selection.h"

namespace korvo {

/// Takes the company's DS.DAT exclusively, reads the company record and shows the name.
[[nodiscard]] bool hold_company_dictionary(const CompanyId& id, OpenFile& file,
                                           CompanyRecord& record);

/// Takes the company's FR.DAT exclusively and reads it.
[[nodiscard]] bool hold_file_dictionary(const CompanyId& id, OpenFile& file,
                                        FileDictionary& dictionary);

/// Rewrites one record of the DS.DAT that is held, puts it on the disk and lets the file go.
void save_company_dictionary_record(const CompanyId& id, ByteView record, int32_t number,
                                    OpenFile& file);

/// A program goes on even when the console's current company cannot be recorded.
void work_with_company(const CompanyId& id);

constexpr Field folder_field(int row, int col) {
  return {.row = row, .col = col, .length = kLongestFolder};
}

struct FolderStep {
  Field field;
  HelpTopic topic;
  std::string_view probe_name = kProgramProbeName;
  Result refusal = Result::folder_not_writable;
  std::function<Move()> accept = nullptr;  ///< Of a usable folder, which is expanded by then.
  std::function<void()> on_back = nullptr;
};

Step folder_step(std::string& folder, const FolderStep& step);

}  // namespace korvo
