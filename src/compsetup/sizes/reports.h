// The print menu of Specify File Sizes.
#pragma once

namespace korvo {

void print_file_sizes();
void print_error_messages();

}  // namespace korvo
