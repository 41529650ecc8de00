/*
 * Keeps a table file that names, for each application, the company each console works with.
 * Lookups open it shared, copy its records into a vector and let it go. Changes pass through one
 * helper that takes the table exclusively, reads it whole, runs the caller's change on the copy
 * and the disk together, and syncs if that succeeded. Record 0 is the header, so record n sits at
 * index n - 1 of the vector.
 */
#include "core/dictionary/current_company.h"

#include "core/dictionary/table_file.h"
#include "core/file_names.h"
#include "core/process/leaving.h"
#include "core/process/reporting.h"

namespace korvo {
namespace {

// Success comes through here as well as failure, so that callers can end with this call and return
// what it gives.
Reported report_application_table_error(Location location, Result result) {
  return show_error(location, result, application_table_file().name);
}

// Free records are kept in `records`, because a record's number is worked out from its index.
// After a failure the vector holds the records read up to that point.
Result read_table(Slot table, FileHeader& header, std::vector<ApplicationRecord>& records) {
  records.clear();
  if (auto result = read_record(header, 0, table); result != Result::ok) return result;
  for (int32_t number = 1; number <= header.highest_used; ++number) {
    ApplicationRecord record;
    if (auto result = read_record(record, number, table); result != Result::ok) return result;
    records.push_back(record);
  }
  return Result::ok;
}

/// The table, held exclusively while this lives.
class ApplicationTable {
 public:
  Result take() {
    // The delay runs between attempts, not before the first. Just `file_in_use` is tried again;
    // another failure, or one while reading, goes back at once.
    for (;; short_delay_or_exit()) {
      const Result result =
          open_or_create_table(application_table_file(), OpenMode::exclusive, file_);
      if (result == Result::ok) return read_table(file_, header_, records_);
      if (result != Result::file_in_use) return result;
    }
  }

  /// Once the change is on the disk: a program goes on from the company that it names.
  Result sync() { return sync_record_file(file_); }

  bool lists(std::string_view application) const {
    return std::ranges::any_of(records_,
                               [&](auto& each) { return each.application == application; });
  }

  // A blank application changes each used record, a listed one its own, and an unlisted one is
  // added.
  Result set_company(std::string_view application, std::string_view company) {
    if (!is_blank(application) && !lists(application)) return add(application, company);
    for (int32_t number = 1; number <= std::ssize(records_); ++number) {
      ApplicationRecord& record = records_[number - 1];
      // Console 0's company lies within the free mark, and would make a free record a used one.
      if (has_free_mark(bytes_of(record))) continue;
      if (!is_blank(application) && record.application != application) continue;
      record.companies[common().console_number] = company;
      // Records are written one at a time, so a failure leaves those before it changed.
      if (auto result = write_record(record, number, file_); result != Result::ok) return result;
    }
    return Result::ok;
  }

  /// In the place of a free record, if there is one.
  Result add(std::string_view application, std::string_view company) {
    ApplicationRecord record;
    record.application = application;
    record.companies.fill(company);

    // A free record is reused before the file grows.
    const auto place =
        std::ranges::find_if(records_, [](auto& each) { return has_free_mark(bytes_of(each)); });
    if (place == records_.end()) {
      // The copy in memory grows too, so that a later change under the same hold finds the
      // application listed.
      records_.push_back(record);
      return append_table_record(bytes_of(record), header_, file_);
    }
    *place = record;
    // Index 2 is record 3, and the search for the next free place then starts at 4.
    const auto number = static_cast<int32_t>(place - records_.begin()) + 1;
    header_.next_available = number + 1;
    // The count is capped before the increment so that it cannot pass `highest_used`: with 5
    // records, a count of 3 becomes 4 and a count of 5 stays 5.
    header_.total_used = std::min<int32_t>(header_.total_used, header_.highest_used - 1) + 1;
    // The record goes first, so that the header does not count one that failed to be written.
    const Result result = write_record(record, number, file_);
    return result == Result::ok ? write_record(header_, 0, file_) : result;
  }

 private:
  OpenFile file_;
  FileHeader header_;
  std::vector<ApplicationRecord> records_;
};

// `change` gets the table loaded and held. If it fails, the sync is skipped and its result is
// returned.
template <class Change>
Result change_table(Change change) {
  ApplicationTable table;
  Result result = table.take();
  if (result == Result::ok) result = change(table);
  return result == Result::ok ? table.sync() : result;
}

}  // namespace

Result read_application_table(std::vector<ApplicationRecord>& records) {
  OpenFile table;
  FileHeader header;
  const Result result = open_briefly_held_file(application_table_file(), OpenMode::shared, table);
  // `records` is cleared by the reading, so it stays as it was when the table does not open.
  return result == Result::ok ? read_table(table, header, records) : result;
}

Result load_console_company(std::string_view application, std::string& company) {
  std::vector<ApplicationRecord> records;
  const Result result = read_application_table(records);
  // The records are searched before the result is judged: if reading fails at record 5, an
  // application found in record 2 still gets its company.
  for (const ApplicationRecord& record : records) {
    if (record.application != application) continue;
    company = record.companies[common().console_number].view();
    return Result::ok;
  }
  if (result != Result::ok && result != Result::not_found)
    return report_application_table_error(Location::company_lookup, result);

  // An application's own menu runs before anything is installed, and says nothing of it.
  if (identity().application == kMainProgram || common().program_number != 0)
    show_error(Location::company_lookup, Result::not_installed);
  return Result::not_installed;
}

std::string console_company(std::string_view application) {
  // Must live until the return, so that it covers the lookup below.
  const SilencedMessages silenced;
  std::string company;
  return load_console_company(application, company) == Result::ok ? company : "";
}

Result set_current_company(const CompanyId& id) {
  return set_current_company({&id.application, 1}, id.company);
}

Result set_current_company(std::span<const std::string> applications, std::string_view company) {
  // The station's own state takes the company first, whatever comes of the table change.
  common().active_station.last_company = company;
  const Result changed = change_table([&](ApplicationTable& table) {
    for (const std::string& application : applications) {
      if (auto result = table.set_company(application, company); result != Result::ok)
        return result;
    }
    return Result::ok;
  });
  return report_application_table_error(Location::company_change, changed);
}

Result register_application(const CompanyId& id) {
  // The check and the addition share one exclusive hold, so two stations cannot both find the
  // application missing and list it twice.
  const Result changed = change_table([&](ApplicationTable& table) {
    return table.lists(id.application) ? Result::ok : table.add(id.application, id.company);
  });
  return report_application_table_error(Location::program, changed);
}

}  // namespace korvo
