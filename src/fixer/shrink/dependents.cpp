/*
 * Finds the files that hold record numbers of a file being shrunk, and writes copies of them with
 * the new numbers. The rows of the dependency table are gathered into one Dependent for each
 * company and file. A DependentFile must be opened before it is renumbered, because opening finds
 * the fields through which its records are examined. A copy receives its records, then the rest of
 * the file, then any key marks, and reaches the batch only if all of that succeeds.
 */
#include "fixer/shrink/dependents.h"

#include "fixer/tables/dependencies.h"
#include "fixer/tables/discriminators.h"

namespace korvo::fixer {
namespace {

constexpr int kRecordsPerMark = 25;

void add_reference(const Company& company, const ShrinkDependency& row,
                   std::vector<Dependent>& dependents) {
  // A file with two reference fields has two rows in the table. The second row finds the entry
  // made by the first, so the file is copied once, with both fields renumbered in one pass.
  const auto known = std::ranges::find_if(dependents, [&](const Dependent& each) {
    return each.company == company && each.file == row.dependent_file;
  });
  Dependent& dependent = known != dependents.end()
                             ? *known
                             : dependents.emplace_back(Dependent{company, row.dependent_file});
  dependent.reference_fields.push_back(row.reference_field);
}

/// A reference from another application has a field to itself.
const Discriminator* discriminator_of(const ShrinkRequest& request, const Dependent& dependent) {
  const Application application = dependent.company.application;
  return application == request.company.application
             ? find_row(kDiscriminators, application, dependent.file)
             : nullptr;
}

}  // namespace

std::vector<Dependent> list_dependents(const ShrinkRequest& request) {
  std::vector<Dependent> dependents;
  for (const ShrinkDependency& row : kShrinkDependencyTable) {
    if (row.application != request.company.application || row.file != request.file) continue;
    // A reference within the application concerns only the company being shrunk. One from another
    // application concerns those of its companies that the request names, and none if it names
    // none.
    if (row.dependent_application == row.application)
      add_reference(request.company, row, dependents);
    for (const Company& company : request.affected) {
      if (company.application == row.dependent_application) add_reference(company, row, dependents);
    }
  }
  return dependents;
}

std::vector<Application> affected_applications(Application application, std::optional<int> file) {
  std::vector<Application> affected;
  for (const ShrinkDependency& row : kShrinkDependencyTable) {
    const Application other = row.dependent_application;
    // Without a file number the row's file is compared with itself, so that each file of the
    // application matches.
    if (row.application == application && row.file == file.value_or(row.file) &&
        other != application && std::ranges::count(affected, other) == 0) {
      affected.push_back(other);
    }
  }
  std::ranges::sort(affected);
  return affected;
}

Outcome DependentFile::open(const FileDictionary& own_dictionary) {
  const CompanyId id = dependent_.company.id();
  // The caller already holds this company's dictionary, so it is copied and not opened a second
  // time.
  if (dependent_.company == request_.company) {
    dictionary_ = own_dictionary;
  } else {
    OpenFile file;
    if (auto result = open_file_dictionary(id, OpenMode::shared, file, dictionary_);
        result != Result::ok)
      return outcome_in_dictionary(id, result);
  }
  if (auto outcome = source_.open(id, dependent_.file, dictionary_); !outcome.ok()) return outcome;
  return outcome_in(source_.file, find_fields(), Location::field_read);
}

Result DependentFile::find_fields() {
  for (const int number : dependent_.reference_fields) {
    FieldDescriptor* field = find_field_descriptor(Section::data, number, source_.file);
    // renumber_record takes the value with std::get<int32_t>, which throws for any other type, so
    // such a field must be refused here.
    if (!field || !std::holds_alternative<int32_t>(field_value(*field)))
      return Result::field_not_found;
    references_.push_back(field);
  }
  const Discriminator* discriminator = discriminator_of(request_, dependent_);
  if (!discriminator) return Result::ok;
  // Stays null for a file without a discriminator, and points_into_shrunk_file then accepts each
  // record.
  discriminating_field_ = find_field_descriptor(Section::data, discriminator->field, source_.file);
  return discriminating_field_ ? Result::ok : Result::field_not_found;
}

Outcome DependentFile::renumber_dependent_references(const RecordNumberMap& map,
                                                     ReplacementBatch& batch,
                                                     const ShrinkListener& listener) {
  Replacement copy;
  Result result = copy.begin(source_.name, {.held = source_.file});
  if (result == Result::ok) result = copy_records(map, copy, listener);
  if (result == Result::ok) result = copy_rest(copy);
  // If no key field was altered, the copied keys still agree with the records and may stay in use.
  if (result == Result::ok && key_changed_) result = mark_keys_damaged(copy);
  if (result == Result::ok) result = flush_record_file(copy);
  // Last, so that the batch never receives a copy that is incomplete or not flushed.
  if (result == Result::ok) batch.take_over(copy);
  return outcome_in(source_.file, result);
}

Result DependentFile::copy_records(const RecordNumberMap& map, Slot copy,
                                   const ShrinkListener& listener) {
  // Record 0 is the header. It is copied unchanged, as are free records, so each record keeps its
  // place: a capacity of 3 means four records, 0 to 3.
  for (int32_t record = 0; record <= source_.capacity; ++record) {
    if (record > 0 && record % kRecordsPerMark == 0) listener.on_progress();
    Result result = source_.read(record);
    if (result == Result::ok && record > 0 && !has_free_mark(source_.buffer()))
      result = renumber_record(map);
    if (result == Result::ok) result = write_record(source_.buffer(), record, copy);
    if (result != Result::ok) return result;
  }
  return Result::ok;
}

bool DependentFile::points_into_shrunk_file() const {
  if (!discriminating_field_) return true;
  const Discriminator& discriminator = *discriminator_of(request_, dependent_);
  const int parent =
      discriminator.parent_for(discriminating_byte(field_value(*discriminating_field_)));
  // A value without a parent of its own falls back on `other_values`. If the request is for file
  // 7, the record counts when its value leads to 7, or leads to no file and `other_values` is 7.
  return (parent == kNoFile ? discriminator.other_values : parent) == request_.file;
}

Result DependentFile::renumber_record(const RecordNumberMap& map) {
  if (!points_into_shrunk_file()) return Result::ok;
  for (FieldDescriptor* field : references_) {
    const int32_t old_number = std::get<int32_t>(field_value(*field));
    int32_t new_number = 0;
    if (auto result = map.look_up(old_number, new_number); result != Result::ok) return result;
    // A result of 0 leaves the reference as it is. If record 2 was free and 3 has become 2, a
    // reference to 3 is rewritten, while one to 1 keeps its number and costs no key.
    if (new_number == 0 || new_number == old_number) continue;
    if (auto result = set_field_value(*field, new_number); result != Result::ok) return result;
    // Once set it stays set: a single altered key field in one record is enough to make the file's
    // keys stale.
    key_changed_ = key_changed_ || field->state != FieldState::plain;
  }
  return Result::ok;
}

/// The end of the data part, and the key parts.
Result DependentFile::copy_rest(Slot copy) const {
  int64_t size = 0;
  if (auto result = record_file_size(size, source_.file); result != Result::ok) return result;
  // The header counts as a record: with a capacity of 100 and records of 64 bytes, the rest starts
  // at 101 * 64 = 6464. The offset is the same in both files because the copy keeps the record
  // count and length.
  const int64_t offset = (source_.capacity + 1) * std::ssize(source_.buffer());
  return copy_file_bytes({source_.file, offset}, {copy, offset}, size - offset);
}

/// Keys that hold the old numbers must not be used before the reorganize that follows a shrink.
Result DependentFile::mark_keys_damaged(Slot copy) {
  std::vector<PartExtent> parts;
  Result result =
      find_key_parts(dictionary_, dependent_.file, source_.capacity, source_.file, parts);
  // The parts are found in the source but marked in the copy, where they have the same offsets.
  // This must follow copy_rest, which would otherwise write the old states over the marks.
  for (const PartExtent& part : parts) {
    if (result == Result::ok) result = set_key_state(part, KeyState::damaged, copy);
  }
  return result;
}

}  // namespace korvo::fixer
