// The File Fixer: it diagnoses, repairs and shrinks the data files of one company at a time.
#pragma once

#include <string_view>

namespace korvo::fixer {

inline constexpr std::string_view kFixerApplication = "KVFX";

[[noreturn]] void run_file_fixer();

}  // namespace korvo::fixer
