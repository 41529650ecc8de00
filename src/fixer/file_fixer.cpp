#include "fixer/file_fixer.h"

#include "core/process/leaving.h"
#include "core/process/switching.h"
#include "fixer/selection/selection_form.h"
#include "runtime/start.h"
#include "runtime/station.h"
#include "terminal/entry/select_line.h"
#include "terminal/messages/help.h"

namespace korvo::fixer {
namespace {

constexpr std::string_view kExemptModules = "FX IM RG MM CV";

/// Without the standard start, which relies on the very files that may need fixing.
void start_fixer() {
  set_exempt_modules(kExemptModules);
  close_help_keys_by_escape_only();
  // Named first, so that what the station's loading tells names the fixer.
  set_program_identity({0, "File Fixer", "03.02", kFixerApplication});
  load_station_definition();
  common().program_name_buffer = run_name(kFixerApplication, 0);
  common().company_record.name = kMakerName;
  common().company_record.system_title = kMakerName;
  common().active_station.working_date = std::string_view();
}

}  // namespace

void run_file_fixer() {
  start_fixer();
  Selection selection;
  selection.extended = decimal_value(host::environment("DEBUG").value_or("")) == 1;
  for (;;) {
    show_fixer_screen(selection);
    selection.mode = static_cast<Mode>(
        run_select_line({"Diagnose", "Repair", "Shrink"}, SelectType::application_menu));
    select_application_company_files(selection);
  }
}

}  // namespace korvo::fixer
