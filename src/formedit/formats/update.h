// Bringing a company's formats up to date: what the master has and they lack is added, and nothing
// is changed or removed.
#pragma once

#include "formedit/formats/formats.h"

namespace korvo {

struct UpdateProgress {
  enum class Stage { reading_master, adding_program, reading_format, writing_format };

  Stage stage;
  int number;     ///< Of the program while the master is read or added, else of the format.
  int count = 0;  ///< Of the records read in this stage.
};

/// `company` with the master's version, the programs that it lacks, and in each of its formats the
/// sections and variables that the master's formats of the same kind have.
LayoutContents updated_from_master(const LayoutContents& company, const LayoutContents& master,
                                   const std::function<void(const UpdateProgress&)>& progress);

}  // namespace korvo
