// The editor of the size questions, fifteen to a page.
#pragma once

#include "compsetup/sizes/questions.h"

namespace korvo {

/// True when the answers have passed their checks and the user has confirmed them.
bool edit_file_size_answers(Questions questions, const FileDictionary& dictionary);

void clear_size_answer_page();

}  // namespace korvo
