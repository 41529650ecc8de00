/*
 * Stores changed layout contents and starts the sort, each step running only if the one before it
 * succeeded.
 */
#include "formedit/file/commit.h"

#include "core/file_names.h"
#include "engines/sort/hand_off.h"

namespace korvo {

Result commit_and_sort(LayoutFile& file, LayoutChange change, const std::string& next_program) {
  PendingSort sort;
  Result result = sort.prepare(file.id(), {.file = layout_file(file.id()),
                                           .next_program = next_program,
                                           .first = change.first,
                                           .end = change.contents.end(),
                                           .record_length = sizeof(LayoutRecord)});
  // The contents are moved away here, so the job has to take their end beforehand.
  if (result == Result::ok) result = file.store(std::move(change.contents));
  if (result == Result::ok) sort.start();
  return result;
}

}  // namespace korvo
