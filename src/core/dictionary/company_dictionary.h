// Reading a company's DS.DAT. Nothing here shows a message.
#pragma once

#include <vector>

#include "core/records/record_file.h"

namespace korvo {

/// Opens DS.DAT shared, or as `mode` says, reads one record and closes it again.
Result read_company_dictionary(const CompanyId& id, int32_t record, Bytes buffer,
                               OpenMode mode = OpenMode::shared);

/// Brings the company record into the shared state.
Result load_company_record(const CompanyId& id);

/// The questions up to the "LAST" record or the end of the file.
Result read_size_questions(Slot dictionary, std::vector<SizeQuestionRecord>& questions);

/// A DS.DAT that is not there is a company that is not installed.
inline Result as_company_result(Result opened) {
  return opened == Result::not_found ? Result::company_not_found : opened;
}

/// Why a company's DS.DAT did not open, as a message tells it.
struct CompanyFailure {
  Result result = Result::ok;
  std::string insert{};  ///< What the message names: the file, or its link that leads nowhere.
};

/// The same, told apart from a company that is not installed: one whose DS.DAT leads nowhere may
/// be on a disk that is not mounted, and must not be taken for a new one.
CompanyFailure company_failure(const CompanyId& id, Result opened);

}  // namespace korvo
