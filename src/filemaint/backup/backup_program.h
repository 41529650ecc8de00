// Backup/Restore Data, UTIL13.
#pragma once

namespace korvo {

[[noreturn]] void run_backup_restore_program();

}  // namespace korvo
