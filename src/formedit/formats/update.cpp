/*
 * Adds to a copy of the company's contents what the master has and the company lacks. For each
 * program of the master, survey collects the required sections and variables, kept apart for the
 * two kinds of format. A program that the company does not have is then taken over whole;
 * otherwise each of its formats is compared with the list for its kind and filled up. Lookups use
 * the two inputs, which stay arranged, while the copy's records are only appended to and are left
 * for the caller to arrange.
 */
#include "formedit/formats/update.h"

#include <optional>

namespace korvo {
namespace {

using Progress = std::function<void(const UpdateProgress&)>;
using Stage = UpdateProgress::Stage;

/// What a printing program relies on: a section, or a variable of one.
struct RequiredKey {
  uint8_t section;
  LayoutKind kind;
  int16_t number = 0;

  bool operator==(const RequiredKey&) const = default;
};

// Line and column are no part of the key, so a variable that the company has moved within its
// section still counts as present. Fields that are not variables are not required.
std::optional<RequiredKey> required_key(const LayoutRecord& record) {
  if (is_section_header(record)) return RequiredKey{record.key.section, LayoutKind::header};
  if (!is_variable(record)) return std::nullopt;
  return RequiredKey{record.key.section, LayoutKind::field, record.body.as<LayoutField>().number};
}

/// What one program's master formats hold: the first record with each key.
struct MasterProgram {
  std::vector<LayoutRecord> of_reports;
  std::vector<LayoutRecord> of_other_formats;
  int rightmost_column = 1;

  std::vector<LayoutRecord>& required_of(const LayoutRecord& format_header) {
    return heading_of(format_header).kind == LayoutHeading::kWhole ? of_reports : of_other_formats;
  }
};

MasterProgram survey(LayoutRecords program, const Progress& progress) {
  MasterProgram master;
  std::vector<LayoutRecord>* required = &master.of_reports;
  int count = 0;
  for (const LayoutRecord& record : program) {
    progress({Stage::reading_master, record.key.program, ++count});
    // The header switches the list for the records after it, so it has to come first in its
    // format.
    if (is_format_header(record)) required = &master.required_of(record);
    if (record.key.kind == LayoutKind::field) {
      // The last column that the field covers: column 10 with a width of 5 ends at 14.
      const int last_column = record.key.column + record.body.as<LayoutField>().width - 1;
      master.rightmost_column = std::max(master.rightmost_column, last_column);
    }
    const auto key = required_key(record);
    // A key that several formats share is kept once, and the first record found stands for them
    // all.
    if (key && std::ranges::find(*required, key, required_key) == required->end())
      required->push_back(record);
  }
  return master;
}

/// Places for added fields: one below the other, to the right of all that the master prints.
class Margin {
 public:
  explicit Margin(int rightmost_column) : column_(rightmost_column + kGap) {}

  void place(LayoutKey& key) {
    if (key.section != section_) line_ = 1;
    section_ = key.section;
    key.line = line_;
    key.column = std::min(column_, kLayoutExtent);
    if (++line_ <= kLastLine) return;
    line_ = 1;
    column_ += kColumnStep;
  }

 private:
  static constexpr int kGap = 2;
  static constexpr int kLastLine = 67;
  static constexpr int kColumnStep = 10;

  int section_ = 0;
  int line_ = 1;
  int column_;
};

/// Those of `missing` that `format` does not have either.
std::vector<LayoutRecord> lacking_in(LayoutRecords format, std::vector<LayoutRecord> missing,
                                     const Progress& progress) {
  // The missing records are this call's own copy, so erasing from them leaves the program's list
  // whole for its next format.
  int count = 0;
  for (const LayoutRecord& record : format) {
    progress({Stage::reading_format, record.key.format, ++count});
    if (const auto key = required_key(record))
      std::erase_if(missing, [&](const LayoutRecord& each) { return required_key(each) == key; });
  }
  return missing;
}

void add_to_format(uint8_t format, LayoutRecords missing, Margin margin,
                   const LayoutContents& master, LayoutContents& company) {
  // Takes the record by value: the one in missing keeps the master's format number, which the
  // lookup of label columns below needs.
  const auto add = [&](LayoutRecord record) {
    record.key.format = format;
    if (record.key.kind == LayoutKind::field) margin.place(record.key);
    company.append(record);
  };
  for (const LayoutRecord& record : missing) {
    add(record);
    if (!is_section_header(record)) continue;
    // A label section cannot be read without its label columns.
    const LayoutKey& key = record.key;
    std::ranges::for_each(master.with_key({key.program, key.format, key.section, 0,
                                           static_cast<int>(LayoutKind::label_columns)}),
                          add);
  }
}

}  // namespace

LayoutContents updated_from_master(const LayoutContents& company, const LayoutContents& master,
                                   const Progress& progress) {
  LayoutContents updated = company;
  updated.header.version = master.header.version;
  for (const LayoutRecords program : group_by(master.records, &LayoutKey::program)) {
    MasterProgram wanted = survey(program, progress);
    const LayoutRecords own = company.with_key({program.front().key.program});
    // Here the loop over formats below has nothing to go through, so the program's records are
    // added once and unchanged.
    if (own.empty()) {
      progress({Stage::adding_program, program.front().key.program});
      for (const LayoutRecord& record : program) updated.append(record);
    }
    for (const LayoutRecords format : group_by(own, &LayoutKey::format)) {
      const LayoutRecord& header = format.front();
      // Without its header a format's kind is not known, so it is left as it is.
      if (!is_format_header(header)) continue;
      const auto missing = lacking_in(format, wanted.required_of(header), progress);
      progress({Stage::writing_format, header.key.format});
      add_to_format(header.key.format, missing, Margin(wanted.rightmost_column), master, updated);
    }
  }
  return updated;
}

}  // namespace korvo
