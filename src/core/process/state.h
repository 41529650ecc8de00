// What lives as long as the process and is shared by the programs that run in it in turn.
#pragma once

#include <string>

#include "core/layouts/configuration.h"
#include "core/layouts/dictionary.h"

namespace korvo {

/// The level digits of every run name and executable name.
inline constexpr int kProgramLevel = 2;
inline constexpr std::string_view kLibraryVersion = "03.12";
inline constexpr std::string_view kMakerName = "Dovra Systems, Inc.";

inline constexpr std::string_view kUtilities = "UTIL";
inline constexpr std::string_view kMainProgram = "ORVO";

/// The company-independent level: the utilities, and the templates of each application.
inline constexpr std::string_view kMasterCompany = "00";

/// One company of one application.
struct CompanyId {
  std::string application{};
  std::string company{};

  bool is_master() const { return company == kMasterCompany; }
  CompanyId master() const { return {application, std::string(kMasterCompany)}; }
  bool operator==(const CompanyId&) const = default;
};

/// The running program's application, the company it works with, and its version text.
struct ProgramIdentity : CompanyId {
  std::string version{};
};

/// Any other value can be chosen through OSTYPE.
enum class OsType : int {
  dos = 5,
  netware = 6,
  alloy = 7,
  etherseries = 8,
  netbios = 9,
  pc_nfs = 19,
  concurrent_dos = 23,
};

struct CommonState {
  int program_number = 0;
  std::string program_title;
  std::string program_name_buffer;  ///< The run name of the next program; empty for the main menu.
  CompanyRecord company_record;

  OsType os_type = OsType::dos;
  int console_number = 0;
  int highest_printer_number = 5;

  /// As stored. The screen writer in force is the terminal layer's.
  StationRecord active_station;
  bool station_defined = false;
  DateOrder date_order = DateOrder::unset;

  /// While a message stands, further ones are suppressed: a failure shows only its first.
  bool message_shown = false;
};

ProgramIdentity& identity();
CommonState& common();

/// The station's working date in the configured order.
std::string working_date_display();

}  // namespace korvo
