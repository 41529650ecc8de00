/*
 * Keeps the main menu's table of applications: a fixed list, copied into each menu object, that is
 * then filled in from two sources. The application table file gives each row its company for this
 * console, and the program files found on disk mark rows as installed. Changing the company writes
 * through the dictionary and then reads the table file again, so the rows follow the file and not
 * the request.
 */
#include "mainmenu/applications.h"

#include <tuple>

#include "core/dictionary/current_company.h"
#include "core/folders.h"
#include "core/records/probe.h"

namespace korvo {
namespace {

constexpr int kCanadianPayrollNumber = 50;
// The four wildcards stand where an application's four-letter code goes, as in KVGL0002.EXE.
constexpr std::string_view kProgramPattern = "????0002.EXE";

// The numbers also fix the screen lines of the left and right columns. ApplicationMenu::meant_by()
// relies on the Canadian Payroll row being present.
const ApplicationTableRow kApplications[] = {
    {1, "KVGL", "GL", "General Ledger"},
    {2, "KVAP", "AP", "Accounts Payable"},
    {kPayrollNumber, "KVPR", "PR", "Payroll"},
    {4, "KVAR", "AR", "Accounts Receivable"},
    {5, "KVIN", "IN", "Inventory Control"},
    {6, "KVPO", "PO", "Purchase Orders"},
    {7, "KVPS", "PS", "Point of Sale"},
    {8, "KVBL", "BL", "Billing"},
    {9, "KVOE", "OE", "Order Entry"},
    {10, "KVJC", "JC", "Job Cost"},
    {11, "KVCI", "CI", "Customer Information"},
    {12, "KVBR", "BR", "Bank Reconciliation"},
    {13, "KVQS", "QS", "Quick Sale  (Store)"},
    {14, "KVQO", "QO", "Quick Sale  (Office)"},
    {15, "KVTB", "TB", "Time Billing"},
    {16, "KVTN", "TN", "Tolven Management Info"},
    {17, "KVFA", "FA", "Fixed Assets"},
    {kCanadianPayrollNumber, "KVCP", "CP", "Canadian Payroll", MenuPlace::payroll_stand_in},
    {90, "KVMM", "MM", "Magnetic Media Reporting System", MenuPlace::right},
    {91, "KVIM", "IM", "Import Data", MenuPlace::right},
    {92, "KVRG", "RG", "Report Generator", MenuPlace::right},
    {kUtilitiesNumber, "UTIL", "UT", "Utilities/Installation", MenuPlace::right, true},
    {101, "KVFX", "FX", "File Fixer", MenuPlace::hidden, true},
    {102, "KVCV", "CV", "Series Convert", MenuPlace::hidden, true},
    {103, "KVFM", "FM", "File Maintenance", MenuPlace::hidden, true},
    {104, "KVSB", "SB", "Screen Builder", MenuPlace::hidden, true},
};

/// One that is there but will not open counts as existing.
bool company_dictionary_exists(const CompanyId& id) {
  return probe_record_file(company_dictionary_file(id)) != Result::not_found;
}

}  // namespace

ApplicationMenu::ApplicationMenu() : rows_(std::begin(kApplications), std::end(kApplications)) {}

void ApplicationMenu::load_application_table() {
  const Result result = load_companies();
  // Only these two results stop the loading; after another failure the installed programs are
  // still looked for. On the early return, just the rows that the table itself marks count as
  // installed.
  const bool is_unreadable = result == Result::end_of_file || result == Result::io_error;
  if (is_unreadable) return;
  mark_installed_programs("");
  mark_installed_programs(program_folder());
}

Result ApplicationMenu::load_companies() {
  std::vector<ApplicationRecord> records;
  const Result result = read_application_table(records);
  for (const ApplicationRecord& record : records) {
    // Records are matched to rows by the four-letter code. A record with an unknown code is passed
    // over, and a row without a record keeps the company it had.
    const auto row =
        std::ranges::find(rows_, record.application.view(), &ApplicationTableRow::code);
    if (row != rows_.end()) row->company = record.companies[common().console_number].view();
  }
  return result;
}

void ApplicationMenu::mark_installed_programs(std::string_view folder) {
  for (const std::string& name : list_matching_files(folder, kProgramPattern)) {
    // A mark is only ever added, so a program found in either folder counts, and the rows
    // installed from the start stay so.
    for (ApplicationTableRow& row : rows_) row.installed |= name.starts_with(row.code);
  }
}

Result ApplicationMenu::set_company_for_applications(std::string_view company) {
  std::vector<std::string> codes;
  for (const ApplicationTableRow& row : rows_) {
    const CompanyId id{std::string(row.code), std::string(company)};
    // Only applications whose dictionary for this company is there are switched; the others keep
    // their company. Canadian Payroll has a place of its own and is therefore not among them.
    if (row.place == MenuPlace::left && company_dictionary_exists(id))
      codes.push_back(id.application);
  }
  const Result result = set_current_company(codes, company);
  std::ignore = load_companies();  // After a failure too, the menu shows what the file holds.
  return result;
}

const ApplicationTableRow* ApplicationMenu::find(int number) const {
  const auto row = std::ranges::find(rows_, number, &ApplicationTableRow::number);
  return row == rows_.end() ? nullptr : &*row;
}

const ApplicationTableRow* ApplicationMenu::find(std::string_view short_code) const {
  const auto row = std::ranges::find(rows_, short_code, &ApplicationTableRow::short_code);
  return row == rows_.end() ? nullptr : &*row;
}

const ApplicationTableRow& ApplicationMenu::meant_by(const ApplicationTableRow& row) const {
  const ApplicationTableRow& stand_in = *find(kCanadianPayrollNumber);
  // With only Canadian Payroll installed, row 3 yields row 50. If both payrolls are installed, or
  // neither, Payroll stands for itself, as each other row does.
  return row.number == kPayrollNumber && !row.installed && stand_in.installed ? stand_in : row;
}

}  // namespace korvo
