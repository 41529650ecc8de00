// The access codes that a company's System Manager sets for programs and special functions.
#pragma once

#include "core/base/result.h"
#include "core/process/state.h"
#include "core/records/record_file.h"

namespace korvo {

/// Asks for the code of program `index`, or of a special function, when the company has set one.
/// Only `ok` allows; the others are `access_refused`, `company_not_found` and the failures of
/// reading DS.DAT, which must not be held by the caller, and is opened as `mode` says. Shows no
/// message.
Result check_program_authorization(const CompanyId& id, int index,
                                   OpenMode mode = OpenMode::shared);

inline Result check_program_authorization(const CompanyId& id, SpecialFunction function,
                                          OpenMode mode = OpenMode::shared) {
  return check_program_authorization(id, static_cast<int>(function), mode);
}

/// The usual form: shows a refusal, and a code that cannot be read, and is then false. A company
/// that does not exist has no codes; whatever opens its files next will say that it is missing.
bool authorize(const CompanyId& id, int index);

inline bool authorize_system_manager(const CompanyId& id) {
  return authorize(id, static_cast<int>(SpecialFunction::system_manager));
}

}  // namespace korvo
