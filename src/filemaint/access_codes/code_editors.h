// The two dialogues of Change Authorization Codes, and the steps that they share.
#pragma once

#include "filemaint/access_codes/company_codes.h"
#include "runtime/selection.h"

namespace korvo {

inline constexpr int kAccessCodesProgram = 99;
inline constexpr int kCodeWidth = 5;

void draw_program_codes_screen();
void edit_program_auth_codes();
void edit_special_auth_codes();

/// The application, then the company, whose codes are loaded once its System Manager code has been
/// given. `on_loaded` draws what goes with them.
std::vector<Step> company_code_steps(CompanyId& id, CompanyCodes& codes,
                                     std::function<void()> on_loaded);

void show_code(int row, int col, int code);

/// False when the user stepped back, which leaves `code` as it was.
bool enter_auth_code(int row, int col, BigEndian<int16_t>& code, int topic);

}  // namespace korvo
