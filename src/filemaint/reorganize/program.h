#pragma once

#include <string_view>

namespace korvo {

/// The keys that go into a part at a time, from the text of `KLOOP`: the default unless the text
/// is a number that the rebuild can take.
int key_batch_size(std::string_view setting);

/// UTIL12.
[[noreturn]] void run_reorganize_data_files();

}  // namespace korvo
