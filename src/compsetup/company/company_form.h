// The form of Specify Company Data, which installing and changing a company share.
#pragma once

#include "compsetup/dialogue.h"

namespace korvo::company_form {

inline constexpr int kProgram = 4;

// The fields are numbered from the top. Those of the company record lie between these.
inline constexpr HelpTopic kApplicationHelp = help(kProgram, 1);
inline constexpr HelpTopic kCompanyHelp = help(kProgram, 2);
inline constexpr HelpTopic kDataFolderHelp = help(kProgram, 10);
inline constexpr HelpTopic kProgramFolderHelp = help(kProgram, 11);

inline constexpr Field kDataFolderField = folder_field(13, 0);
inline constexpr Field kProgramFolderField = folder_field(18, 0);

void paint();
void show_record(const CompanyRecord& record);

/// Appends the steps that edit the name, the address, the telephone and the system title.
void add_record_steps(CompanyRecord& record, std::vector<Step>& steps);

}  // namespace korvo::company_form
