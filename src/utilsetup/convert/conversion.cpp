#include "utilsetup/convert/conversion.h"

#include "core/dictionary/field_table.h"
#include "core/process/reporting.h"
#include "core/records/recovery.h"
#include "core/records/replacement.h"
#include "engines/initializer.h"
#include "utilsetup/convert/comparison.h"
#include "utilsetup/convert/file_conversion.h"
#include "utilsetup/expand/data_files.h"

namespace korvo {
namespace {

/// The general ledger's file that version 2 cannot take over from version 1.
constexpr int kOutdatedLedgerFile = 8;

bool is_ledger_upgrade(const CompanyId& id, std::string_view from, std::string_view to) {
  return id.application == "KVGL" && (is_blank(from) || character_at(from, 1) == '1') &&
         character_at(to, 1) == '2';
}

class CompanyConversion {
 public:
  CompanyConversion(const CompanyId& id, const ConversionProgress& progress)
      : id_(id), progress_(progress) {}

  std::optional<ConvertedFiles> run() {
    Result result = read_dictionaries();
    const bool empties_file = is_ledger_upgrade(id_, before_.header.version, after_.header.version);
    for (const FileDescription& file : before_.files) {
      if (empties_file && file.number() == kOutdatedLedgerFile) continue;
      if (result == Result::ok && has_data_file(file)) result = convert_file(file.number());
    }
    if (result == Result::ok && empties_file) result = reinitialize_data_file(kOutdatedLedgerFile);
    if (result == Result::ok) result = blame_dictionary(id_, commit());
    if (result != Result::ok) return std::nullopt;
    return converted_;
  }

 private:
  static Result blame_dictionary(const CompanyId& id, Result result) {
    return show_error(result, file_dictionary_file(id).name);
  }

  Result read_dictionaries() {
    OpenFile master_file;
    FileDictionary master;
    Result result = open_file_dictionary(id_.master(), OpenMode::exclusive, master_file, master);
    if (result != Result::ok) return blame_dictionary(id_.master(), result);
    result = open_file_dictionary(id_, OpenMode::exclusive, held_, before_);
    after_ = converted_dictionary(before_, master);
    return blame_dictionary(id_, result);
  }

  Result convert_file(int file) {
    const std::vector<FileDescription*> before = before_.parts_of(file);
    const std::vector<FileDescription*> after = after_.parts_of(file);
    if (auto result = check_parts(before); result != Result::ok)
      return blame_dictionary(id_, result);
    if (auto result = check_parts(after); result != Result::ok)
      return blame_dictionary(id_.master(), result);
    FileConversion conversion(id_, before, after);
    if (!conversion.is_needed()) return Result::ok;

    FileName name;
    if (auto result = locate_data_file(id_, before.front()->record, name); result != Result::ok)
      return result;
    progress_.converting(name);
    Replacement replacement;
    Result result = replacement.begin(name);
    if (result == Result::ok && replacement.target() == Slot::none) result = Result::not_found;
    if (result != Result::ok) return show_error(result, name.name);
    // Where a convert of the company was cut short, its record tells the files that it had put
    // in place.
    if (result = conversion.run(replacement.target(), replacement,
                                holds_new_contents_already(name.path()));
        result != Result::ok)
      return result;

    replacements_.take_over(replacement);
    converted_.files.push_back(file);
    if (conversion.leaves_damaged_keys()) ++converted_.with_damaged_keys;
    return Result::ok;
  }

  Result reinitialize_data_file(int file) {
    if (!after_.find(file)) return blame_dictionary(id_.master(), Result::file_not_described);
    FileName name;
    if (auto result = locate_data_file(id_, after_.find(file)->record, name); result != Result::ok)
      return result;
    progress_.emptying(name);
    Replacement replacement;
    Result result = replacement.begin(name);
    if (result == Result::ok) result = build_empty_data_file(after_, file, replacement);
    if (result == Result::ok) result = flush_record_file(replacement);
    if (result == Result::ok) replacements_.take_over(replacement);
    return show_error(Location::initializer, result, name.name);
  }

  Result commit() {
    Replacement replacement;
    Result result = replacement.begin(file_dictionary_file(id_), {.held = held_});
    if (result == Result::ok) result = write_file_dictionary(after_, replacement);
    if (result == Result::ok) result = takes_up_the_same_convert(replacement);
    if (result != Result::ok) return result;
    replacements_.take_over(replacement);
    // Should another program finish the commit, it asks for the keys to be rebuilt.
    return replacements_.commit({.message = Result::key_part_damaged});
  }

  /// A convert that was cut short is taken up again only where this one makes FR.DAT what that one
  /// would have: the files that it had put in place have that layout, and where the templates
  /// changed since, they would be read in another. Refused, the work files are dropped.
  Result takes_up_the_same_convert(Replacement& dictionary) {
    const FileName name = file_dictionary_file(id_);
    const std::optional<host::Contents> recorded = recorded_contents_of(name.path());
    if (!recorded) return Result::ok;
    if (auto result = flush_record_file(dictionary); result != Result::ok) return result;
    host::Contents made;
    if (!host_file(dictionary).measure(made).ok()) return show_error(Result::io_error, name.name);
    return made == *recorded ? Result::ok : show_error(Result::templates_changed, name.name);
  }

  const CompanyId& id_;
  const ConversionProgress& progress_;
  OpenFile held_;
  FileDictionary before_;
  FileDictionary after_;
  ReplacementBatch replacements_;
  ConvertedFiles converted_;
};

}  // namespace

std::optional<ConvertedFiles> convert_company_data_files(const CompanyId& id,
                                                         const ConversionProgress& progress) {
  // A message waits for a key, so it comes only when the work files are gone and the rest let go.
  return with_messages_held([&] { return CompanyConversion(id, progress).run(); });
}

}  // namespace korvo
