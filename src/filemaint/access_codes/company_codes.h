// The access codes of one company while they are edited.
#pragma once

#include "core/records/record_file.h"

namespace korvo {

inline constexpr int kLastProgram = kProgramCount - 1;

/// Holds DS.DAT exclusively from the load until the save or the discard. Both the load and the save
/// show their failure.
class CompanyCodes {
 public:
  Result load_auth_code_record(const CompanyId& id);
  void save();
  void discard() { file_.reset(); }

  std::string_view company_name() const { return company_.name; }

  bool is_installed(int program) const {
    return program >= 1 && program <= kLastProgram && locations_.folders[program] != 0;
  }

  /// Of a program, or of a `SpecialFunction`.
  BigEndian<int16_t>& code(int index) { return record_.codes[index]; }

  /// For every installed program. The application's menu is left without a code.
  void set_all_programs(int16_t code);

 private:
  std::string name_;
  OpenFile file_;
  CompanyRecord company_;
  ProgramLocationRecord locations_;
  AuthorizationCodeRecord record_;
};

}  // namespace korvo
