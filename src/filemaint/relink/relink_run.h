// Working through the work list. Each job leaves for the sort program, which starts Relink again;
// so these return only when the list has ended or a job has failed. A failed job stays on the
// list for the next start, unless its files could not be opened, which ends the list.
#pragma once

namespace korvo {

/// With a list that has just been built.
void start_relink_work_list();

/// At the start of the program, with the list that is on the disk, if any.
void resume_relink_work_list();

}  // namespace korvo
