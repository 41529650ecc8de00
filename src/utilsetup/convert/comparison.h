// How a company's FR.DAT differs from its application's template, and what it is to become.
#pragma once

#include "core/dictionary/file_dictionary.h"

namespace korvo {

bool needs_conversion(std::string_view application, const FileDictionary& company,
                      const FileDictionary& master);

/// In the number, type or length of the section's fields, or in their order. `Section::none`
/// stands for all sections.
bool file_definitions_differ(const FileDescription& before, const FileDescription& after,
                             Section section = Section::none);

/// The template, with the company's own sizes and folders.
FileDictionary converted_dictionary(const FileDictionary& company, const FileDictionary& master);

}  // namespace korvo
