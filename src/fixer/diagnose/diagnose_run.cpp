/*
 * Takes the selected files one by one through a diagnosis or a repair and tells the user and the
 * report what came of each. Masters have their records examined by `check_data_file`, which calls
 * back into a listener for the report lines and the progress display, while key files are judged
 * by their headers alone. Each file ends as a line in the list on the screen, and the counters
 * gathered on the way feed the closing words. The report must have its destination before a run
 * starts and is finished after it.
 */
#include "fixer/diagnose/diagnose_run.h"

#include "fixer/diagnose/diagnostics_report.h"
#include "fixer/diagnose/record_identity.h"
#include "fixer/work_area.h"
#include "terminal/entry/prompts.h"

namespace korvo::fixer {
namespace {

// The record count shares the heading's row. The longer heading, with "Diagnose", takes 38
// columns, so a count from column 40 does not touch it.
constexpr int kProgressColumn = 40;
constexpr int kClosingColumn = 30;

// Asked before any file is opened. The stressed words are nine long, so the rest of their line
// goes on at column 10.
bool confirm_repair(const CompanyId& id) {
  constexpr int kRow = 8;
  constexpr std::string_view kStressed = "BACKED UP";
  print_at(kRow, 0, Attr::high, "Warning:");
  print_at(kRow + 1, 0, Attr::normal, "The files for this company may be altered.");
  print_at(kRow + 2, 0, Attr::normal, "Please have ALL files including %s and %s",
           file_dictionary_file(id).name, company_dictionary_file(id).name);
  print_text_at(kRow + 3, 0, Attr::high, kStressed);
  print_at(kRow + 3, kStressed.size() + 1, Attr::normal, "before proceeding.");
  return ask_are_you_sure();
}

// The dictionary is asked about first, so a missing FR.DAT reads "FR Error." and not "Missing.",
// which would be taken for the listed file. Other failures get no word, and the list shows the
// bare file name.
std::string_view failure_word(const Outcome& outcome) {
  if (outcome.blames_dictionary) return "FR Error.";
  if (outcome.result == Result::not_found) return "Missing.";
  return outcome.result == Result::file_in_use ? "Locked." : "";
}

class DiagnoseRun {
 public:
  // `opening_` is computed from `repairs_`, so `repairs_` must stay declared before it.
  DiagnoseRun(Selection& selection, DiagnosticsReport& report)
      : selection_(selection),
        report_(report),
        id_(selection.company.id()),
        repairs_(selection.mode == Mode::repair),
        opening_(opening_for(repairs_)) {}

  void run() {
    clear_work_lines();
    if (repairs_ && !confirm_repair(id_)) return;
    clear_work_lines();
    print_at(kHeadingRow, 0, Attr::high,
             "File(s) being Analyzed. %s Mode:", repairs_ ? "Repair" : "Diagnose");
    for (const FileDescription* file : selection_.files()) {
      if (file->record.is_master()) {
        check_master(file->number());
      } else {
        check_key_file(file->number());
      }
    }
    say_closing_words();
  }

 private:
  /// True when the file is done.
  bool list_file(int file, std::string_view text_when_done, const Outcome& outcome) {
    // A failed file is listed after the user has seen the message, and does not count as done.
    if (show_failure(outcome)) {
      wait_for_return_key();
      list_failure(file, failure_word(outcome));
      return false;
    }
    ++files_done_;
    list_.add(text_when_done);
    return true;
  }

  void list_failure(int file, std::string_view word) {
    list_.add(format_to_buffer("%s  %s", data_file(id_, file).name, word));
  }

  void check_key_file(int file) {
    std::vector<int> damaged;
    // The check covers all key parts of the master, but this file answers for its own. If a master
    // has keys 21 and 22 and 22 alone is damaged, 21 is listed as done and 22 is reported in its
    // own turn.
    const Outcome outcome =
        find_damaged_key_parts(id_, selection_.dictionary, file, damaged, opening_);
    if (std::ranges::count(damaged, file) > 0) return report_damaged_key_parts(std::array{file});
    const std::string name = format_to_buffer("Key %d", file);
    if (!list_file(file, format_to_buffer("%-13s Done.", name), outcome)) return;
    ++logical_keys_;
    report_.print({" ", name});
    report_.print_no_problem();
  }

  /// Under their own numbers, so that the user knows which of the master's keys they are. They join
  /// the list before the wait, which with the report printed may be the last of the run.
  void report_damaged_key_parts(std::span<const int> files) {
    std::string names;
    for (const int file : files) names += (names.empty() ? "" : " ") + data_file(id_, file).name;
    // Each damaged key file counts as one error in the closing total.
    total_errors_ += std::ssize(files);
    show_failure({Result::key_part_damaged, names, Location::file_set});
    for (const int file : files) list_failure(file, "");
    wait_for_return_key();
    for (const int file : files) {
      report_.print({" ", format_to_buffer("Key %d", file),
                     format_to_buffer("%70s", "Key Part Damaged. - Reorganize.")});
    }
  }

  void check_master(int file) {
    ErrorTally tally;
    Outcome outcome = examine(file, tally);
    // Removes the status that a dictionary update may have left there.
    clear_line(kStatusRow);
    std::vector<int> damaged;
    // Among all files, the key files have their own turn.
    if (outcome.ok() && selection_.file)
      outcome = find_damaged_key_parts(id_, selection_.dictionary, file, damaged, opening_);

    total_errors_ += tally.errors;
    if (tally.errors > 0) report_.print_error_summary(tally);
    if (repairs_ && !damaged.empty()) {
      list_failure(file, "");  // It is not repaired until Reorganize has rebuilt its keys.
    } else if (list_file(file, data_file(id_, file).name + " Done.", outcome) &&
               tally.errors == 0) {
      report_.print_no_problem();
    }
    // Comes last, so that the lines of the key files stand beneath the master's own.
    if (!damaged.empty()) report_damaged_key_parts(damaged);
  }

  // The callbacks hold references to `chain` and to this run, so the listener must not be used
  // after this call returns.
  Outcome examine(int file, ErrorTally& tally) {
    KeyPathChain chain;
    const CheckListener listener{
        .on_open = [&] { show_current_file(id_, file); },
        .on_start =
            [&](Slot slot, const FileHeader& header, int32_t dictionary_count) {
              report_.print_file_line(file, header, dictionary_count);
              // Prints the whole phrase once. `on_progress` later overwrites just its first 17
              // columns, "Record:" and ten digits, and the total behind them stays.
              print_at(kHeadingRow, kProgressColumn, Attr::high, "Record:%10ld of %10ld:", 1,
                       header.total_records);
              if (report_.identifies_records())
                show_failure(chain.build_record_key_path(selection_.company, slot, opening_));
            },
        .on_progress =
            [](int32_t record) {
              print_at(kHeadingRow, kProgressColumn, Attr::high, "Record:%10ld", record);
              flush_console_output();
            },
        .on_bad_field =
            [&](int32_t record, const FieldDescriptor& field, const FieldCheck& check) {
              report_.print_bad_field(record, field, check);
              // Record 0 stands for the header, which has no key path to identify it by.
              if (record > 0 && report_.identifies_records())
                report_.print({chain.identify(record)});
            },
        .on_detail = [&](std::string_view text) { report_.print_detail_text(text); },
        .on_dictionary_update = [] { show_status(kUpdatingDictionary); },
        .on_keys_damaged = [&] { keys_are_damaged_ = true; },
    };
    // `repairs_` is handed on here, so one listener serves both modes.
    return check_data_file({selection_.company, file, repairs_, selection_.dictionary_is_new},
                           selection_.dictionary, listener, tally);
  }

  void say_closing_words() {
    const std::string totals =
        format_to_buffer("( %d ) File(s) were %s. (%ld Error(s) )", files_done_,
                         repairs_ ? "Repaired" : "Diagnosed", total_errors_);
    // Keys that passed are counted in both modes but mentioned after a repair only.
    const bool finds_keys = repairs_ && logical_keys_ > 0;
    // The last file's message must go before the totals are written.
    dismiss_message();
    if (report_.is_printed()) {
      report_.print({" ", totals});
      if (finds_keys) report_.print({format_to_buffer("( %d ) Key(s) were found.", logical_keys_)});
    } else {
      print_at(clear_line(kHeadingRow), kClosingColumn, Attr::high, "%s\a", totals);
      clear_line(kCurrentFileRow);
      if (finds_keys)
        print_at(kCurrentFileRow, kClosingColumn, Attr::high, "( %d ) Logical Key(s) were found.",
                 logical_keys_);
    }
    // Shown after a repair that met key files or damaged keys, even if no file failed.
    if (finds_keys || keys_are_damaged_) show_failure({Result::key_part_damaged});
    if (!report_.is_printed()) wait_for_return_key();  // The message's window hides the totals.
  }

  Selection& selection_;
  DiagnosticsReport& report_;
  const CompanyId id_;
  const bool repairs_;
  const OpenMode opening_;  ///< Of the company's files: a diagnosis only reads them.
  FileList list_;
  // Masters and key files that ended without a failure. A repaired master whose keys are damaged
  // is left out.
  int files_done_ = 0;
  int logical_keys_ = 0;
  bool keys_are_damaged_ = false;  ///< By a repair of a data part.
  // Errors tallied in data parts, plus one for each damaged key file.
  int32_t total_errors_ = 0;
};

}  // namespace

void diagnose_or_repair_files(Selection& selection) {
  DiagnosticsReport report(selection);
  // Stepping back from the choice of a destination ends the work before any file is touched. If
  // the warning is declined later, the report is still finished below.
  if (!report.begin_diagnostics_report()) return;
  DiagnoseRun(selection, report).run();
  report.finish_diagnostics_report();
}

}  // namespace korvo::fixer
