#include "runtime/start.h"

#include <tuple>

#include "core/base/dates.h"
#include "core/dictionary/company_dictionary.h"
#include "core/dictionary/current_company.h"
#include "core/process/switching.h"
#include "runtime/authorization.h"
#include "runtime/station.h"
#include "terminal/messages/messages.h"
#include "terminal/report/report.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

bool has_working_date() {
  const std::string_view date = common().active_station.working_date;
  return normalize_date_text(date, DateOrder::month_first, date) != kNoDate;
}

}  // namespace

void set_program_identity(const ProgramInfo& program) {
  common().program_number = program.number;
  common().program_title = program.title;
  identity().application = program.application;
  identity().company = kMasterCompany;
  identity().version = program.version;
}

void start_program(const ProgramInfo& program) {
  set_program_identity(program);
  load_station_definition();
  set_attribute(Attr::normal);
  reset_report_output();
  load_message_cache();
  if (!has_working_date()) update_station_record(DateUpdate::always);

  // Without a company of its own, which it has been told, the program goes on with company 00.
  if (has_companies(program.application))
    std::ignore = load_console_company(program.application, identity().company);
  if (program.number != 0 && !identity().is_master() && !authorize(identity(), program.number))
    goto_program("P00");
  std::ignore = load_company_record(identity());  // The frame then shows no name.
}

}  // namespace korvo
