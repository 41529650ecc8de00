// Change Authorization Codes, UTIL99.
#pragma once

namespace korvo {

[[noreturn]] void run_change_auth_codes_program();

}  // namespace korvo
