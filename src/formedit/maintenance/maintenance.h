// Format maintenance, UTIL98: copying, deleting and updating whole formats.
#pragma once

#include "formedit/dialogue/screen.h"
#include "formedit/file/layout_file.h"

namespace korvo {

void run_format_maintenance();

struct FormatMaintenance {
  CompanyId source_id;
  CompanyId destination_id;
  int program = 0;
  int format = 0;  ///< Negative: a company file that must be made first gets only this format.
  LayoutFile source;
  LayoutFile other_company;  ///< The destination, unless that is the source.

  LayoutFile& destination() { return destination_id == source_id ? source : other_company; }
};

enum class MaintenanceHelp {
  application = 1,
  source_company,
  program,
  format,
  description,
  destination_company,
  create_file,
};

constexpr HelpTopic topic_of(MaintenanceHelp topic) {
  return help(kMaintenanceProgram, static_cast<int>(topic));
}

enum class SelectionFor { copy, removal };

/// Leaves the files open. False when the user steps back out, or the selection is refused.
bool select_source_and_destination(FormatMaintenance& state, SelectionFor purpose);

// A command that changes a file leaves through the sort program.
void copy_format(FormatMaintenance& state);
void delete_format(FormatMaintenance& state);
void update_formats_from_master(FormatMaintenance& state);

/// The Linking that an update has left to be done, if any.
void relink_layout_file();

}  // namespace korvo
