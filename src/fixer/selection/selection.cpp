/*
 * Decides which files the chosen mode covers: masters that are never shrunk drop out in shrink
 * mode alone.
 */
#include "fixer/selection/selection.h"

#include "fixer/tables/dependencies.h"

namespace korvo::fixer {

bool Selection::is_master(const FileDescription& description) const {
  return description.is_data_master() &&
         (mode != Mode::shrink ||
          numbering_of(company.application, description.number()) != Numbering::never_shrunk);
}

std::vector<const FileDescription*> Selection::files() const {
  std::vector<const FileDescription*> selected;
  for (int number = 1; number <= kHighestDataFile; ++number) {
    const FileDescription* description = dictionary.find(number);
    // A number without a description, or one whose path code is 0, is skipped, so the list can be
    // empty even for a single chosen file.
    if (includes(number) && description && description->record.path_code != 0)
      selected.push_back(description);
  }
  return selected;
}

}  // namespace korvo::fixer
