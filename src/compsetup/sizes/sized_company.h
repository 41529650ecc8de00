// The company whose file sizes are specified or printed.
#pragma once

#include "compsetup/sizes/questions.h"
#include "runtime/form.h"

namespace korvo {

inline constexpr int kFileSizesProgram = 5;

/// The program's own topics. The other sections belong to the applications' questions.
enum class SizeHelp { application = 1, company = 2, yes_no = 4, number = 5 };

constexpr HelpTopic size_help(SizeHelp topic) {
  return help(kFileSizesProgram, 99, static_cast<int>(topic));
}

/// Both of its dictionaries are held exclusively while this lives.
struct SizedCompany {
  CompanyId id;
  CompanyRecord record{};
  OpenFile ds{};
  OpenFile fr{};
  FileDictionary dictionary{};
  HeapBlock question_buffer{};
  Questions questions{};
};

/// Asks for a company and passes it to `work`, until that returns true or the user backs out.
void select_sized_company(const std::function<bool(SizedCompany&)>& work);

}  // namespace korvo
